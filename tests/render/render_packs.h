// Resource packs for the render tests: the files of a pack written as an
// archive (under a name of its own, archives being cached by path) or as a
// loose folder, with the process's pack mode set to match for the scope.
#pragma once

#include "core/files/packer.h"
#include "support/writers/pack_writer.h"

#include <string>
#include <vector>

class RenderPack {
public:
    // loose: "Base\\" + stem + "\\"; otherwise "Data\\" + a unique name +
    // ".ysip".
    RenderPack(const char* stem, const std::vector<PackFixtureFile>& files, bool loose)
        : m_saved(PackLooseFiles()), m_name(loose ? std::string(stem) : UniquePackName(stem))
    {
        SetPackLooseFiles(loose);
        m_written = loose ? m_files.WriteLoose(m_name, files)
                          : m_files.WriteArchive(m_name, BuildPackArchive(files, 2, PackFixtureZlib).bytes);
    }
    ~RenderPack() { SetPackLooseFiles(m_saved); }
    RenderPack(const RenderPack&) = delete;
    RenderPack& operator=(const RenderPack&) = delete;

    bool Written() const { return m_written; }
    const char* Name() const { return m_name.c_str(); }

private:
    bool m_saved;
    std::string m_name;
    StandardPackFiles m_files;
    bool m_written = false;
};
