#include "platform/steam_api.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

const char kSettingsFileName[] = "steam.cfg";
const size_t kMaxSettingsFileBytes = 64 * 1024;
const size_t kMaxTicketBytes = 1024;
const int kMaxUserDataBytes = 1024;
const size_t kCompletedCallsKept = 64;

// The ticket handed out without settings.
const uint8_t kDefaultTicket[] = {'Y', 'o', 'r', 'v', 'u', 'L', 'o', 'c',
                                  'a', 'l', 'T', 'i', 'c', 'k', 'e', 't'};

enum class TicketOutcome { Ok, IoFailure, NoConnection, LimitExceeded, DuplicateRequest, Fail };

struct Settings {
    bool initOk = true;
    uint64_t userId = kSteamLayerDefaultUserId;
    std::vector<uint8_t> ticket = std::vector<uint8_t>(std::begin(kDefaultTicket), std::end(kDefaultTicket));
    TicketOutcome ticketOutcome = TicketOutcome::Ok;
};

struct PendingCall {
    SteamAPICall_t call;
    EResult result;
    bool ioFailure;
};

// Process-wide; never destroyed, so call-result holders in globals may still
// unregister during exit.
struct LayerState {
    std::mutex lock;
    bool configured = false;  // settings from SteamLayerConfigure instead of the file
    Settings configuredSettings;

    // Between SteamAPI_Init and SteamAPI_Shutdown:
    bool initialised = false;
    Settings active;
    std::vector<PendingCall> pending;
    std::map<SteamAPICall_t, CCallbackBase*> registered;
    std::map<SteamAPICall_t, bool> completed;  // call -> I/O failure, latest kCompletedCallsKept
    std::vector<uint8_t> readyTicket;          // of the last request that completed OK
    bool ticketReady = false;

    SteamAPICall_t lastCall = 0;  // handles are never reused within the process
};

LayerState& State()
{
    static LayerState* state = new LayerState;
    return *state;
}

ISteamUser g_user;
ISteamUtils g_utils;

void Wipe(std::vector<uint8_t>& bytes)
{
    std::fill(bytes.begin(), bytes.end(), uint8_t(0));
    bytes.clear();
}

std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

bool ParseUserId(const std::string& value, uint64_t& out)
{
    if (value.empty() || value.size() > 20) return false;
    uint64_t id = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (id > (UINT64_MAX - digit) / 10) return false;
        id = id * 10 + digit;
    }
    if (id == 0) return false;
    out = id;
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseTicket(const std::string& value, std::vector<uint8_t>& out)
{
    if (value.empty() || value.size() % 2 != 0 || value.size() / 2 > kMaxTicketBytes) return false;
    std::vector<uint8_t> bytes(value.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int hi = HexDigit(value[2 * i]);
        const int lo = HexDigit(value[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            Wipe(bytes);
            return false;
        }
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    Wipe(out);
    out.swap(bytes);
    return true;
}

bool ParseOutcome(const std::string& value, TicketOutcome& out)
{
    static const struct {
        const char* name;
        TicketOutcome outcome;
    } kOutcomes[] = {
        {"ok", TicketOutcome::Ok},
        {"io_failure", TicketOutcome::IoFailure},
        {"no_connection", TicketOutcome::NoConnection},
        {"limit_exceeded", TicketOutcome::LimitExceeded},
        {"duplicate_request", TicketOutcome::DuplicateRequest},
        {"fail", TicketOutcome::Fail},
    };
    for (const auto& entry : kOutcomes) {
        if (value == entry.name) {
            out = entry.outcome;
            return true;
        }
    }
    return false;
}

// Parses settings text over the defaults. On failure *badLine is the 1-based
// number of the first line that is not a valid setting.
bool ParseSettings(const char* text, Settings& out, int* badLine)
{
    Settings settings;
    int lineNumber = 0;
    const char* cursor = text;
    while (*cursor != '\0') {
        const char* end = std::strchr(cursor, '\n');
        const size_t length = end ? static_cast<size_t>(end - cursor) : std::strlen(cursor);
        std::string line(cursor, length);
        cursor += length + (end ? 1 : 0);
        ++lineNumber;

        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;

        const size_t equals = line.find('=');
        bool ok = equals != std::string::npos;
        if (ok) {
            const std::string key = Trim(line.substr(0, equals));
            const std::string value = Trim(line.substr(equals + 1));
            if (key == "init") {
                ok = value == "ok" || value == "fail";
                settings.initOk = value == "ok";
            } else if (key == "user_id") {
                ok = ParseUserId(value, settings.userId);
            } else if (key == "ticket") {
                ok = ParseTicket(value, settings.ticket);
            } else if (key == "ticket_result") {
                ok = ParseOutcome(value, settings.ticketOutcome);
            } else {
                ok = false;
            }
        }
        if (!ok) {
            if (badLine) *badLine = lineNumber;
            Wipe(settings.ticket);
            return false;
        }
    }
    Wipe(out.ticket);
    out = std::move(settings);
    return true;
}

std::string ProgramFolder()
{
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::string();
        if (length < path.size()) break;
        if (path.size() >= 32768) return std::string();
        path.resize(path.size() * 2);
    }
    std::string folder(path.data());
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

// Reads the settings file beside the program; a missing file gives defaults.
bool LoadSettingsFile(Settings& out)
{
    const std::string path = ProgramFolder() + kSettingsFileName;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            out = Settings();
            return true;
        }
        OutputDebugStringA("steam.cfg: cannot be opened\n");
        return false;
    }
    std::string text(kMaxSettingsFileBytes + 1, '\0');
    DWORD got = 0;
    const BOOL read = ReadFile(file, &text[0], static_cast<DWORD>(text.size()), &got, nullptr);
    CloseHandle(file);
    bool ok = false;
    if (!read) {
        OutputDebugStringA("steam.cfg: cannot be read\n");
    } else if (got > kMaxSettingsFileBytes) {
        OutputDebugStringA("steam.cfg: too large\n");
    } else {
        text.resize(got);
        int badLine = 0;
        ok = ParseSettings(text.c_str(), out, &badLine);
        if (!ok) {
            char message[96];
            std::snprintf(message, sizeof(message), "steam.cfg: line %d is not a valid setting\n",
                          badLine);
            OutputDebugStringA(message);
        }
    }
    return ok;
}

EResult ResultOf(TicketOutcome outcome)
{
    switch (outcome) {
    case TicketOutcome::Ok: return k_EResultOK;
    case TicketOutcome::NoConnection: return k_EResultNoConnection;
    case TicketOutcome::LimitExceeded: return k_EResultLimitExceeded;
    case TicketOutcome::DuplicateRequest: return k_EResultDuplicateRequest;
    case TicketOutcome::IoFailure:
    case TicketOutcome::Fail: return k_EResultFail;
    }
    return k_EResultFail;
}

}  // namespace

bool SteamLayerConfigure(const char* settingsText)
{
    LayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (!settingsText) {
        state.configured = false;
        Wipe(state.configuredSettings.ticket);
        return true;
    }
    Settings settings;
    if (!ParseSettings(settingsText, settings, nullptr)) return false;
    Wipe(state.configuredSettings.ticket);
    state.configuredSettings = std::move(settings);
    state.configured = true;
    return true;
}

bool SteamAPI_Init()
{
    LayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (state.initialised) return true;

    Settings settings;
    if (state.configured) {
        settings = state.configuredSettings;
    } else if (!LoadSettingsFile(settings)) {
        return false;
    }
    if (!settings.initOk) {
        Wipe(settings.ticket);
        return false;
    }
    Wipe(state.active.ticket);
    state.active = std::move(settings);
    state.pending.clear();
    state.completed.clear();
    state.ticketReady = false;
    state.initialised = true;
    return true;
}

void SteamAPI_Shutdown()
{
    LayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.initialised = false;
    state.pending.clear();
    state.registered.clear();
    state.completed.clear();
    Wipe(state.active.ticket);
    Wipe(state.readyTicket);
    state.ticketReady = false;
}

void SteamAPI_RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call)
{
    if (!callback || call == k_uAPICallInvalid) return;
    LayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.registered[call] = callback;
}

void SteamAPI_UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call)
{
    LayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    auto found = state.registered.find(call);
    if (found != state.registered.end() && found->second == callback) state.registered.erase(found);
}

void SteamAPI_RunCallbacks()
{
    LayerState& state = State();
    std::vector<PendingCall> due;
    {
        std::lock_guard<std::mutex> hold(state.lock);
        if (!state.initialised) return;
        due.swap(state.pending);
        for (const PendingCall& p : due) {
            state.completed[p.call] = p.ioFailure;
            if (state.completed.size() > kCompletedCallsKept) state.completed.erase(state.completed.begin());
            if (p.result == k_EResultOK && !p.ioFailure) {
                Wipe(state.readyTicket);
                state.readyTicket = state.active.ticket;
                state.ticketReady = true;
            }
        }
    }
    // Handlers run without the lock: they may request again, re-arm their
    // holder or run the callbacks themselves (the login renders a frame).
    for (const PendingCall& p : due) {
        CCallbackBase* callback = nullptr;
        {
            std::lock_guard<std::mutex> hold(state.lock);
            if (!state.initialised) return;
            auto found = state.registered.find(p.call);
            if (found == state.registered.end()) continue;
            callback = found->second;
            state.registered.erase(found);
        }
        if (callback->GetICallback() != EncryptedAppTicketResponse_t::k_iCallback ||
            callback->GetCallbackSizeBytes() != static_cast<int>(sizeof(EncryptedAppTicketResponse_t))) {
            continue;
        }
        EncryptedAppTicketResponse_t response;
        response.m_eResult = p.result;
        callback->Run(&response, p.ioFailure, p.call);
    }
}

ISteamUser* SteamUser()
{
    LayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.initialised ? &g_user : nullptr;
}

ISteamUtils* SteamUtils()
{
    LayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.initialised ? &g_utils : nullptr;
}

CSteamID ISteamUser::GetSteamID()
{
    LayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.initialised ? CSteamID(state.active.userId) : CSteamID();
}

SteamAPICall_t ISteamUser::RequestEncryptedAppTicket(void* data, int dataSize)
{
    if (dataSize < 0 || dataSize > kMaxUserDataBytes || (dataSize > 0 && !data)) return k_uAPICallInvalid;
    LayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (!state.initialised) return k_uAPICallInvalid;

    PendingCall call;
    call.call = ++state.lastCall;
    call.ioFailure = false;
    if (!state.pending.empty()) {
        call.result = k_EResultDuplicateRequest;
    } else {
        call.result = ResultOf(state.active.ticketOutcome);
        call.ioFailure = state.active.ticketOutcome == TicketOutcome::IoFailure;
    }
    state.pending.push_back(call);
    return call.call;
}

bool ISteamUser::GetEncryptedAppTicket(void* ticket, int maxTicketSize, uint32_t* ticketSize)
{
    LayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    const bool fits = ticket && maxTicketSize >= 0 &&
                      state.readyTicket.size() <= static_cast<size_t>(maxTicketSize);
    if (!state.initialised || !state.ticketReady || !fits) {
        if (ticketSize) *ticketSize = 0;
        return false;
    }
    std::memcpy(ticket, state.readyTicket.data(), state.readyTicket.size());
    if (ticketSize) *ticketSize = static_cast<uint32_t>(state.readyTicket.size());
    return true;
}

bool ISteamUtils::IsAPICallCompleted(SteamAPICall_t call, bool* failed)
{
    LayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    auto done = state.completed.find(call);
    if (done != state.completed.end()) {
        if (failed) *failed = done->second;
        return true;
    }
    const bool pending = std::any_of(state.pending.begin(), state.pending.end(),
                                     [call](const PendingCall& p) { return p.call == call; });
    if (failed) *failed = !pending;
    return false;
}

ESteamAPICallFailure ISteamUtils::GetAPICallFailureReason(SteamAPICall_t call)
{
    LayerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (!state.initialised) return k_ESteamAPICallFailureSteamGone;
    auto done = state.completed.find(call);
    if (done != state.completed.end()) {
        return done->second ? k_ESteamAPICallFailureNetworkFailure : k_ESteamAPICallFailureNone;
    }
    for (const PendingCall& p : state.pending) {
        if (p.call == call) return k_ESteamAPICallFailureNone;
    }
    return k_ESteamAPICallFailureInvalidHandle;
}
