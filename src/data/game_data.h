// The game data: databases and vocabularies, filled at start-up.
#pragma once

class YorvuGameData {
public:
    // Loads the databases; false when one failed (already reported).
    bool Load();
    // Registers the ids of the id-text table.
    void RegisterIdTexts();
};

// The process's game-data object.
YorvuGameData& GameData();
