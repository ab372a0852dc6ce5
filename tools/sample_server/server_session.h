// One client of the sample server: the login, the character screen, the
// world entry and the world, with the simplest rules that answer what the
// client asks. Every message is read with the client's own request layouts
// and every answer is built by the shared server message builders.
//
// Platform-free: the connection code hands each unpacked message to Receive
// and sends what it returns, and calls Tick a few times a second for what the
// world does by itself (walking characters, weather, pings).
//
// Threads: one thread at a time (the server's loop).
#pragma once

#include "sample_server/panel_messages.h"
#include "sample_server/sample_content.h"
#include "sample_server/server_settings.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class ServerSession {
public:
    using Log = std::function<void(const std::string& line)>;

    enum class Stage { Login, CharacterScreen, Entering, World, Ended };

    ServerSession(const ServerSettings& settings, Log log);

    // The answers to one message of the client, in the order to send them.
    std::vector<MessageBytes> Receive(const MessageBytes& message);
    // What the world sends by itself by this time (seconds, growing).
    std::vector<MessageBytes> Tick(double seconds);

    Stage CurrentStage() const { return m_stage; }
    uint32_t PlayerId() const { return m_playerId; }
    // The player's items and the crate's as the server holds them.
    const std::vector<HeldItem>& Items() const { return m_items; }
    // The player's skill with the id (value 0, free, when the player never
    // had it), and the eight stats.
    SkillFields Skill(int32_t id) const;
    const float (&Stats() const)[8] { return m_stats; }

    // The player's one level to spend: its skill points; the stat moves
    // the player may make.
    static constexpr int32_t LevelUpPoints = 10;
    static constexpr int32_t StatAdjustments = 4;

    // Seconds between snapshots of the walkers, between weather changes and
    // between pings.
    static constexpr double SnapshotStep = 0.2;
    static constexpr double WeatherStep = 60.0;
    static constexpr double PingStep = 20.0;

private:
    void Login(const MessageBytes& m, std::vector<MessageBytes>& out);
    void AccountLink(const MessageBytes& m, std::vector<MessageBytes>& out);
    void CharacterScreen(const MessageBytes& m, std::vector<MessageBytes>& out);
    void NameCheck(const MessageBytes& m, std::vector<MessageBytes>& out);
    void Create(const MessageBytes& m, std::vector<MessageBytes>& out);
    void Delete(const MessageBytes& m);
    void EnterWorld(const MessageBytes& m, std::vector<MessageBytes>& out);
    void SectorContents(std::vector<MessageBytes>& out);
    void WorldReady(std::vector<MessageBytes>& out);
    void Grove(std::vector<MessageBytes>& out);
    void Walkers(std::vector<MessageBytes>& out);
    void Chat(const MessageBytes& m, std::vector<MessageBytes>& out);
    void ItemMove(const MessageBytes& m, std::vector<MessageBytes>& out);
    void ToolBelt(const MessageBytes& m, std::vector<MessageBytes>& out);
    void PutDown(const MessageBytes& m, std::vector<MessageBytes>& out);
    void Action(const MessageBytes& m, std::vector<MessageBytes>& out);
    void Use(const MessageBytes& m, std::vector<MessageBytes>& out);
    void CancelAction(const MessageBytes& m, std::vector<MessageBytes>& out);
    void ActionDone(const MessageBytes& m, std::vector<MessageBytes>& out);
    void Quit(const MessageBytes& m, std::vector<MessageBytes>& out);

    // Skills, level and stats (server_session_progress.cpp).
    void SkillLock(const MessageBytes& m, std::vector<MessageBytes>& out);
    void LevelUpOpen(const MessageBytes& m, std::vector<MessageBytes>& out);
    void LevelUpApply(const MessageBytes& m, std::vector<MessageBytes>& out);
    void StatUpOpen(const MessageBytes& m, std::vector<MessageBytes>& out);
    void StatUpApply(const MessageBytes& m, std::vector<MessageBytes>& out);

    // Targets, the crate, item details and labels (server_session_targets.cpp).
    // Request 143 for a character or an object: its use options.
    bool OfferUseOptions(uint32_t targetId, int32_t secondId, std::vector<MessageBytes>& out);
    void UseOption(const MessageBytes& m, std::vector<MessageBytes>& out);
    void ContainerClosed(const MessageBytes& m, std::vector<MessageBytes>& out);
    void ItemDetails(const MessageBytes& m, std::vector<MessageBytes>& out);
    void EntityLabel(const MessageBytes& m, std::vector<MessageBytes>& out);
    MessageBytes CrateMessage(bool refreshOnly) const;
    bool InCrate(const HeldItem& held) const { return m_crateId != 0 && held.container == m_crateId; }
    const SectorObjectFixture* FindObject(uint32_t objectId) const;

    // What the sample player may not ask (server_session_refusals.cpp):
    // game-master commands, spawns, social lists; and what is only noted:
    // attacks, thrown objects, crafting and construction steps.
    void Refuse(const MessageBytes& m, std::vector<MessageBytes>& out);
    void Accept(const MessageBytes& m, std::vector<MessageBytes>& out);

    // Messages the stage does not serve, each logged once.
    void NotServed(uint16_t id, const char* why);
    HeldItem* FindItem(int32_t itemId);
    MessageBytes WeatherNow(double seconds) const;
    void Note(const std::string& line) { m_log(line); }

    ServerSettings m_settings;
    Log m_log;
    Stage m_stage = Stage::Login;
    std::vector<CharacterFields> m_characters;
    uint32_t m_nextCharacterId = 5101;
    uint32_t m_playerId = 0;
    std::vector<HeldItem> m_items;
    std::vector<SectorObjectFixture> m_objects;
    int32_t m_crateId = 0;          // the crate among the objects; 0 when none
    bool m_crateOpen = false;
    uint32_t m_labelAsked = 0;      // the entity of the last message 213; 0 none
    std::map<int32_t, SkillFields> m_skills;
    float m_stats[8] = {};
    int32_t m_level = 1;
    int32_t m_levelPoints = LevelUpPoints;  // 0 once the level is spent
    int32_t m_statAdjustments = StatAdjustments;
    std::set<uint32_t> m_thrownDone;  // thrown objects whose end was noted (a few hundred at most)
    std::vector<SpawnFields> m_walkers;
    double m_readySince = -1.0;    // when the client answered world ready; -1 before
    bool m_groveSent = false;
    double m_walkersSince = -1.0;  // when the walkers were spawned; -1 before
    double m_lastSnapshot = 0.0;
    double m_lastWeather = 0.0;
    double m_lastPing = 0.0;
    double m_now = 0.0;
    int m_weatherIndex = 0;
    uint32_t m_pings = 0;
    std::set<uint16_t> m_notServed;
};
