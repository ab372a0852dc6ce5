// The game data: the databases loaded at start-up and the id-to-text
// vocabularies of the game.
//
// Filled once at start-up on the main thread; read from every thread after.
// The class is declared here in sections, one per group of tables; each
// group's definitions live in files of their own in this folder.
#pragma once

#include "core/text.h"

#include <cstdint>

class YorvuGameData {
public:
    // --- game-data object, databases and id tables ---
    // Loads the databases; false when one failed (already reported).
    bool Load();
    // Registers the ids of the id-text table.
    void RegisterIdTexts();
    // --- end of game-data object, databases and id tables ---

    // --- creature classes, pet commands, skills, animations ---
    // --- end of creature classes, pet commands, skills, animations ---

    // --- items, materials, surfaces, colours, conditions ---
    // --- end of items, materials, surfaces, colours, conditions ---

    // --- records, character, society and crafting vocabularies, resources ---
    // --- end of records, character, society and crafting vocabularies, resources ---

private:
    // --- data: game-data object, databases and id tables ---
    // --- end of data: game-data object, databases and id tables ---
    // --- data: creature classes, pet commands, skills, animations ---
    // --- end of data: creature classes, pet commands, skills, animations ---
    // --- data: items, materials, surfaces, colours, conditions ---
    // --- end of data: items, materials, surfaces, colours, conditions ---
    // --- data: records, character, society and crafting vocabularies, resources ---
    // --- end of data: records, character, society and crafting vocabularies, resources ---
};

// The process's game-data object.
YorvuGameData& GameData();
