/*
 * Fills and searches a table of keyed texts. Load takes a file out of a pack and hands it to Read,
 * which turns lines into entries and appends them through PushBack; Find searches from the front.
 * Loading several tables into one list adds them up, and for a repeated key the earliest entry
 * wins.
 */
#include "core/files/keyed_text_list.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include "core/error_reporter.h"
#include "core/files/memory_file.h"
#include "core/files/packer.h"

namespace {

// As atoi reads a key (blanks, a sign, digits up to the first other
// character; 0 without digits), but a key too large for 32 bits is clamped
// instead of being undefined.
int32_t ParseKey(const char* text)
{
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

} // namespace

bool YKeyedTextList::Load(const char* packName, const char* fileName)
{
    std::unique_ptr<YPacker> pack(OpenPack(packName));
    std::unique_ptr<YMemoryFile> file(pack->LoadMemoryFile(fileName));
    if (!file->IsOpen()) {
        YTextLong warning("Could not load: ");
        if (HasText(fileName)) {
            warning.Append(fileName);
        }
        ReportWarning(warning);
        return false;
    }
    Read(*file);
    return true;
}

void YKeyedTextList::Read(YFileReader& file)
{
    int32_t lastKey = 0;
    YTextLong line;
    while (file.ReadTextLine(line, false)) {
        if (line.IsEmpty()) {
            continue;  // a comment
        }
        YKeyedText entry;
        YTextLong keyText;
        // After a line of "12", a tab and "Hi", the line "more" without a tab is also stored under
        // 12. Find(12) still gives "Hi".
        if (line.Split('\t', keyText, entry.text)) {
            lastKey = ParseKey(keyText);
        } else {
            entry.text = line;
        }
        entry.key = lastKey;
        for (char* c = entry.text.Buffer(); *c != '\0'; ++c) {
            if (*c == '^') {
                *c = '\n';
            }
        }
        PushBack(entry);
    }
}

YTextLong YKeyedTextList::Find(int32_t key) const
{
    for (const YKeyedText& entry : m_entries) {
        if (entry.key == key) {
            return entry.text;
        }
    }
    return YTextLong();
}

void YKeyedTextList::PushBack(const YKeyedText& entry)
{
    if (m_entries.size() == m_entries.capacity()) {
        // A full list of 4 asks for room for 6, a full list of 6 for 9. Growing moves the entries,
        // so references obtained from At become invalid.
        const size_t growth = m_entries.size() / 2;
        m_entries.reserve(m_entries.size() + (growth > 0 ? growth : 1));
    }
    m_entries.push_back(entry);
}
