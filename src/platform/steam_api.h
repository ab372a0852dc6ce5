// Local Steam layer: the small part of the Steam client interface that the
// login uses (init, shutdown, callbacks, the user's id, the encrypted
// application ticket and call results), served from local settings.
//
// Settings: "steam.cfg" in the program's folder, read by SteamAPI_Init, or the
// same text handed to SteamLayerConfigure. One "key=value" a line; blank lines
// and lines starting with '#' are skipped:
//   init=ok|fail            fail makes SteamAPI_Init return false
//   user_id=<decimal>       the signed-in user's 64-bit id (non-zero)
//   ticket=<hex>            the ticket bytes, 1 to 1024 of them
//   ticket_result=ok|io_failure|no_connection|limit_exceeded|duplicate_request|fail
//                           how every ticket request completes
// A missing key keeps its default: init ok, user kSteamLayerDefaultUserId, the
// built-in local ticket, result ok. A missing file means all defaults. A file
// with an unknown key or a bad value makes SteamAPI_Init fail.
//
// Ticket results come only from SteamAPI_RunCallbacks, never from the request
// itself: every request made before a SteamAPI_RunCallbacks call is completed
// by it and handed to the call result registered for it at that moment (a
// result nobody awaits is dropped). A request made while another one is still
// pending completes with k_EResultDuplicateRequest. SteamAPI_Shutdown drops
// pending requests and registrations.
// The ticket bytes are never logged.
//
// Threads: any thread; the layer's state is behind one lock, which is not held
// while a call result runs. Call results run on the thread that called
// SteamAPI_RunCallbacks (the main thread in the client).
#pragma once

#include <cstdint>

typedef uint64_t SteamAPICall_t;
const SteamAPICall_t k_uAPICallInvalid = 0;

// Result codes (the values the login checks, plus a generic failure).
enum EResult {
    k_EResultOK = 1,
    k_EResultFail = 2,
    k_EResultNoConnection = 3,
    k_EResultLimitExceeded = 25,
    k_EResultDuplicateRequest = 29,
};

// Why a completed call failed (SteamUtils()->GetAPICallFailureReason).
enum ESteamAPICallFailure {
    k_ESteamAPICallFailureNone = -1,
    k_ESteamAPICallFailureSteamGone = 0,
    k_ESteamAPICallFailureNetworkFailure = 1,
    k_ESteamAPICallFailureInvalidHandle = 2,
};

class CSteamID {
public:
    CSteamID() : id_(0) {}
    explicit CSteamID(uint64_t id) : id_(id) {}
    uint64_t ConvertToUint64() const { return id_; }
    bool IsValid() const { return id_ != 0; }
    bool operator==(const CSteamID& other) const { return id_ == other.id_; }
    bool operator!=(const CSteamID& other) const { return id_ != other.id_; }

private:
    uint64_t id_;
};

// Result record of RequestEncryptedAppTicket.
struct EncryptedAppTicketResponse_t {
    enum { k_iCallback = 154 };
    EResult m_eResult;
};
static_assert(sizeof(EncryptedAppTicketResponse_t) == 4, "the ticket result is one 32-bit code");

// What SteamAPI_RunCallbacks hands a completed call to.
class CCallbackBase {
public:
    CCallbackBase() : m_iCallback(0) {}
    virtual void Run(void* result, bool ioFailure, SteamAPICall_t call) = 0;
    virtual void Run(void* result) = 0;
    virtual int GetCallbackSizeBytes() = 0;
    int GetICallback() const { return m_iCallback; }

protected:
    virtual ~CCallbackBase() {}
    int m_iCallback;
};

bool SteamAPI_Init();
void SteamAPI_Shutdown();
void SteamAPI_RunCallbacks();
void SteamAPI_RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call);
void SteamAPI_UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call);

class ISteamUser {
public:
    CSteamID GetSteamID();
    // Starts a ticket request; its result arrives through a call result.
    // `data` (0 to 1024 bytes) is the caller's block for the ticket; the local
    // ticket is the configured bytes, so it is only checked. Bad arguments
    // give k_uAPICallInvalid.
    SteamAPICall_t RequestEncryptedAppTicket(void* data, int dataSize);
    // Copies the ticket of the last request that completed with k_EResultOK.
    // False, with *ticketSize 0, when there is none or it does not fit.
    bool GetEncryptedAppTicket(void* ticket, int maxTicketSize, uint32_t* ticketSize);
};

class ISteamUtils {
public:
    // True once `call` has completed (its result was handed out); *failed tells
    // whether it completed with an I/O failure. Unknown calls: false, *failed true.
    bool IsAPICallCompleted(SteamAPICall_t call, bool* failed);
    ESteamAPICallFailure GetAPICallFailureReason(SteamAPICall_t call);
};

// Null outside SteamAPI_Init .. SteamAPI_Shutdown.
ISteamUser* SteamUser();
ISteamUtils* SteamUtils();

// Holds one awaited call for `owner`; `handler` runs with the result and the
// I/O-failure flag when the call completes.
template <class T, class P>
class CCallResult : private CCallbackBase {
public:
    typedef void (T::*func_t)(P* result, bool ioFailure);

    CCallResult() : call_(k_uAPICallInvalid), owner_(nullptr), handler_(nullptr)
    {
        m_iCallback = P::k_iCallback;
    }
    ~CCallResult() { Cancel(); }
    CCallResult(const CCallResult&) = delete;
    CCallResult& operator=(const CCallResult&) = delete;

    // Awaits `call` in place of any call awaited so far; an invalid call
    // leaves nothing awaited.
    void Set(SteamAPICall_t call, T* owner, func_t handler)
    {
        if (call_ != k_uAPICallInvalid) SteamAPI_UnregisterCallResult(this, call_);
        call_ = call;
        owner_ = owner;
        handler_ = handler;
        if (call != k_uAPICallInvalid) SteamAPI_RegisterCallResult(this, call);
    }
    bool IsActive() const { return call_ != k_uAPICallInvalid; }
    void Cancel()
    {
        if (call_ != k_uAPICallInvalid) {
            SteamAPI_UnregisterCallResult(this, call_);
            call_ = k_uAPICallInvalid;
        }
    }

private:
    void Run(void* result, bool ioFailure, SteamAPICall_t call) override
    {
        if (call != call_) return;
        call_ = k_uAPICallInvalid;
        (owner_->*handler_)(static_cast<P*>(result), ioFailure);
    }
    void Run(void* result) override
    {
        call_ = k_uAPICallInvalid;
        (owner_->*handler_)(static_cast<P*>(result), false);
    }
    int GetCallbackSizeBytes() override { return static_cast<int>(sizeof(P)); }

    SteamAPICall_t call_;
    T* owner_;
    func_t handler_;
};

// ---- Settings of the local layer --------------------------------------------

// The user that SteamAPI_Init signs in without settings.
const uint64_t kSteamLayerDefaultUserId = 76561197960265729ull;

// Replaces the settings file with `settingsText` (format above) for every
// later SteamAPI_Init; null goes back to reading the file. False, and nothing
// changed, when the text has an unknown key or a bad value.
bool SteamLayerConfigure(const char* settingsText);
