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

#include "sample_server/sample_content.h"
#include "sample_server/server_settings.h"

#include <functional>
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
    // The player's items as the server holds them.
    const std::vector<HeldItem>& Items() const { return m_items; }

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
