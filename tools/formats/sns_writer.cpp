/*
 * Renders an ambient sound definition as text and returns its bytes, the sounds in list order.
 */
#include "formats/sns_writer.h"

std::vector<uint8_t> SnsBytes(const SnsFile& file)
{
    std::string text;
    // Values go out unescaped, so a TAB or line end in a name breaks the layout.
    const auto line = [&](const std::string& key, const std::string& value) {
        text += key + "\t" + value + file.lineEnd;
    };
    line("AmbientFrequency", file.frequency);
    line("AmbientFactor", std::to_string(file.factor));
    line("MinAmbientDist", std::to_string(file.minimumDistance));
    line("MaxAmbientDist", std::to_string(file.maximumDistance));
    for (const auto& sound : file.sounds)
        line(sound.first, std::to_string(sound.second));
    return std::vector<uint8_t>(text.begin(), text.end());
}
