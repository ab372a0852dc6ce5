int yorvu_platform_placeholder() { return 0; }
