// The graphics object's two fonts, drawn as blocks on the glyph grid of the
// font writer.
#include "sample_world/sample_world.h"

#include "formats/font_writer.h"

SamplePack SampleFontPack()
{
    SamplePack pack;
    pack.name = "Font";
    // Texture sizes as the fonts ask for them: 256 up to size 20, 1024
    // above 40.
    for (const PackFixtureFile& file : FontFixture(256).Files("Arial 16"))
        pack.files.push_back(file);
    for (const PackFixtureFile& file : FontFixture(1024).Files("Tempus 48"))
        pack.files.push_back(file);
    return pack;
}
