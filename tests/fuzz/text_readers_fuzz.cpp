// The text readers over one file: CSV rows, token lines, plain lines and a
// ".mess" table.
#include "core/files/keyed_text_list.h"
#include "core/files/memory_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Runs four readers over the same bytes. Each gets its own file from the lambda, because reading
// moves through a file and a shared one would leave nothing for the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto file = [&] {
        // Allocates at least one byte for empty input; the file takes over the copy, so it isn't
        // deleted here.
        uint8_t* copy = new uint8_t[size > 0 ? size : 1];
        if (size > 0)
            std::memcpy(copy, data, size);
        return YMemoryFile("fuzz", copy, static_cast<int32_t>(size), true);
    };
    {
        YMemoryFile f = file();
        std::vector<YTextLong> row;
        while (f.ReadCsvRow(16, row)) {
        }
    }
    {
        YMemoryFile f = file();
        std::vector<YTextLong> lines(4);
        while (f.ReadLines(4, lines.data())) {
        }
    }
    {
        YMemoryFile f = file();
        YTextLong line;
        for (int i = 0; i < 4096 && f.ReadTextLine(line, true); ++i) {
        }
    }
    {
        YMemoryFile f = file();
        YKeyedTextList table;
        table.Read(f);
        table.Find(0);
    }
    return 0;
}
