// The post-process chain: passes over the scene's colour target.
#pragma once

struct IDirect3DDevice9;

class PostProcessChain {
public:
    explicit PostProcessChain(IDirect3DDevice9* device_) : device(device_) {}
    void Release() {}
    IDirect3DDevice9* device;
};
