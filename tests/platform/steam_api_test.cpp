// The local Steam layer: sign-in from settings, the ticket request delivered
// through call results, and every way a request can fail.
#include "platform/steam_api.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Stands in for the engine: awaits one ticket request at a time.
class TicketReceiver {
public:
    void Request()
    {
        uint8_t userData[4] = {1, 2, 3, 4};
        call = SteamUser()->RequestEncryptedAppTicket(userData, sizeof(userData));
        holder.Set(call, this, &TicketReceiver::OnTicket);
    }
    void OnTicket(EncryptedAppTicketResponse_t* result, bool ioFailure)
    {
        ++calls;
        lastResult = result->m_eResult;
        lastIoFailure = ioFailure;
        if (onTicket) onTicket();
    }

    CCallResult<TicketReceiver, EncryptedAppTicketResponse_t> holder;
    SteamAPICall_t call = k_uAPICallInvalid;
    int calls = 0;
    EResult lastResult = k_EResultFail;
    bool lastIoFailure = false;
    void (*onTicket)() = nullptr;
};

std::vector<uint8_t> CopyTicket()
{
    uint8_t buffer[1024];
    uint32_t size = 12345;
    if (!SteamUser()->GetEncryptedAppTicket(buffer, sizeof(buffer), &size)) return {};
    return std::vector<uint8_t>(buffer, buffer + size);
}

std::string SettingsFilePath()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + "steam.cfg";
}

class SteamLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        SteamAPI_Shutdown();
        ASSERT_TRUE(SteamLayerConfigure(""));
    }
    void TearDown() override
    {
        SteamAPI_Shutdown();
        SteamLayerConfigure(nullptr);
        DeleteFileA(SettingsFilePath().c_str());
    }
};

TEST_F(SteamLayer, DefaultsSignInTheLocalUser)
{
    EXPECT_EQ(SteamUser(), nullptr);
    EXPECT_EQ(SteamUtils(), nullptr);
    ASSERT_TRUE(SteamAPI_Init());
    ASSERT_NE(SteamUser(), nullptr);
    ASSERT_NE(SteamUtils(), nullptr);
    EXPECT_EQ(SteamUser()->GetSteamID().ConvertToUint64(), kSteamLayerDefaultUserId);

    TicketReceiver receiver;
    receiver.Request();
    SteamAPI_RunCallbacks();
    ASSERT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.lastResult, k_EResultOK);
    const std::vector<uint8_t> ticket = CopyTicket();
    EXPECT_FALSE(ticket.empty());
    EXPECT_LE(ticket.size(), 1024u);

    SteamAPI_Shutdown();
    EXPECT_EQ(SteamUser(), nullptr);
}

TEST_F(SteamLayer, InitFailsWhenTold)
{
    ASSERT_TRUE(SteamLayerConfigure("init=fail\n"));
    EXPECT_FALSE(SteamAPI_Init());
    EXPECT_EQ(SteamUser(), nullptr);
}

TEST_F(SteamLayer, TicketArrivesOnlyThroughRunCallbacks)
{
    ASSERT_TRUE(SteamLayerConfigure("# test user\nuser_id=76561198000000042\r\nticket=00ff10A0\n"));
    ASSERT_TRUE(SteamAPI_Init());
    EXPECT_EQ(SteamUser()->GetSteamID().ConvertToUint64(), 76561198000000042ull);

    TicketReceiver receiver;
    receiver.Request();
    ASSERT_NE(receiver.call, k_uAPICallInvalid);
    EXPECT_TRUE(receiver.holder.IsActive());
    EXPECT_EQ(receiver.calls, 0) << "delivered from the request itself";
    EXPECT_TRUE(CopyTicket().empty()) << "ticket readable before its result";
    bool failed = true;
    EXPECT_FALSE(SteamUtils()->IsAPICallCompleted(receiver.call, &failed));
    EXPECT_FALSE(failed);

    SteamAPI_RunCallbacks();
    ASSERT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.lastResult, k_EResultOK);
    EXPECT_FALSE(receiver.lastIoFailure);
    EXPECT_FALSE(receiver.holder.IsActive());
    EXPECT_TRUE(SteamUtils()->IsAPICallCompleted(receiver.call, &failed));
    EXPECT_FALSE(failed);
    EXPECT_EQ(CopyTicket(), (std::vector<uint8_t>{0x00, 0xFF, 0x10, 0xA0}));

    uint8_t small[3];
    uint32_t size = 99;
    EXPECT_FALSE(SteamUser()->GetEncryptedAppTicket(small, sizeof(small), &size));
    EXPECT_EQ(size, 0u);

    SteamAPI_RunCallbacks();
    EXPECT_EQ(receiver.calls, 1) << "a result was delivered twice";
}

TEST_F(SteamLayer, EachTicketFailureKindReachesTheHandler)
{
    struct Case {
        const char* setting;
        EResult result;
        bool ioFailure;
        ESteamAPICallFailure reason;
    };
    const Case cases[] = {
        {"ticket_result=ok", k_EResultOK, false, k_ESteamAPICallFailureNone},
        {"ticket_result=io_failure", k_EResultFail, true, k_ESteamAPICallFailureNetworkFailure},
        {"ticket_result=no_connection", k_EResultNoConnection, false, k_ESteamAPICallFailureNone},
        {"ticket_result=limit_exceeded", k_EResultLimitExceeded, false, k_ESteamAPICallFailureNone},
        {"ticket_result=duplicate_request", k_EResultDuplicateRequest, false,
         k_ESteamAPICallFailureNone},
        {"ticket_result=fail", k_EResultFail, false, k_ESteamAPICallFailureNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        SteamAPI_Shutdown();
        ASSERT_TRUE(SteamLayerConfigure(c.setting));
        ASSERT_TRUE(SteamAPI_Init());

        TicketReceiver receiver;
        receiver.Request();
        SteamAPI_RunCallbacks();
        ASSERT_EQ(receiver.calls, 1);
        EXPECT_EQ(receiver.lastResult, c.result);
        EXPECT_EQ(receiver.lastIoFailure, c.ioFailure);
        EXPECT_EQ(SteamUtils()->GetAPICallFailureReason(receiver.call), c.reason);
        EXPECT_EQ(CopyTicket().empty(), c.result != k_EResultOK);
    }
}

TEST_F(SteamLayer, SecondRequestWhilePendingIsADuplicate)
{
    ASSERT_TRUE(SteamAPI_Init());
    TicketReceiver first, second;
    first.Request();
    second.Request();
    EXPECT_NE(first.call, second.call);

    SteamAPI_RunCallbacks();
    ASSERT_EQ(first.calls, 1);
    EXPECT_EQ(first.lastResult, k_EResultOK);
    ASSERT_EQ(second.calls, 1);
    EXPECT_EQ(second.lastResult, k_EResultDuplicateRequest);

    // Once the first has completed, a new request goes through again.
    second.Request();
    SteamAPI_RunCallbacks();
    ASSERT_EQ(second.calls, 2);
    EXPECT_EQ(second.lastResult, k_EResultOK);
}

TEST_F(SteamLayer, HolderOnlyHearsTheCallItAwaits)
{
    ASSERT_TRUE(SteamAPI_Init());
    TicketReceiver receiver;
    receiver.Request();
    const SteamAPICall_t replaced = receiver.call;
    SteamAPI_RunCallbacks();
    ASSERT_EQ(receiver.calls, 1);

    // Re-arming drops the call awaited so far.
    receiver.Request();
    const SteamAPICall_t dropped = receiver.call;
    receiver.Request();
    EXPECT_NE(replaced, dropped);
    SteamAPI_RunCallbacks();
    EXPECT_EQ(receiver.calls, 2);
    EXPECT_EQ(receiver.lastResult, k_EResultDuplicateRequest);  // the second of the two

    // A cancelled holder hears nothing, nor does a destroyed one.
    receiver.Request();
    receiver.holder.Cancel();
    {
        TicketReceiver gone;
        gone.Request();
    }
    SteamAPI_RunCallbacks();
    EXPECT_EQ(receiver.calls, 2);

    // Setting an invalid call arms nothing.
    receiver.holder.Set(k_uAPICallInvalid, &receiver, &TicketReceiver::OnTicket);
    EXPECT_FALSE(receiver.holder.IsActive());
}

TicketReceiver* g_reentrant = nullptr;

TEST_F(SteamLayer, HandlerMayRunCallbacksAndRequestAgain)
{
    ASSERT_TRUE(SteamAPI_Init());
    TicketReceiver receiver;
    g_reentrant = &receiver;
    // As the login does: render a frame (which runs the callbacks) from the
    // handler, then ask again.
    receiver.onTicket = [] {
        SteamAPI_RunCallbacks();
        if (g_reentrant->calls == 1) g_reentrant->Request();
    };
    receiver.Request();
    SteamAPI_RunCallbacks();
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_TRUE(receiver.holder.IsActive()) << "the request from the handler completed at once";

    SteamAPI_RunCallbacks();
    EXPECT_EQ(receiver.calls, 2);
    EXPECT_FALSE(receiver.holder.IsActive());
    g_reentrant = nullptr;
}

TEST_F(SteamLayer, ShutdownDropsPendingRequests)
{
    ASSERT_TRUE(SteamAPI_Init());
    TicketReceiver receiver;
    receiver.Request();
    SteamAPI_Shutdown();
    SteamAPI_RunCallbacks();
    ASSERT_TRUE(SteamAPI_Init());
    SteamAPI_RunCallbacks();
    EXPECT_EQ(receiver.calls, 0);
    EXPECT_EQ(SteamUtils()->GetAPICallFailureReason(receiver.call),
              k_ESteamAPICallFailureInvalidHandle);
}

TEST_F(SteamLayer, BadSettingsAreRefusedAndChangeNothing)
{
    ASSERT_TRUE(SteamLayerConfigure("user_id=5"));
    const std::string tooLong = "ticket=" + std::string(2 * 1025, 'a');
    const char* bad[] = {
        "user_id=abc",
        "user_id=0",
        "user_id=-5",
        "user_id=18446744073709551616",  // 2^64
        "ticket=",
        "ticket=abc",
        "ticket=zz",
        tooLong.c_str(),
        "init=maybe",
        "ticket_result=sometimes",
        "ticket_result=OK",
        "colour=blue",
        "user_id",
        "user_id=7\nnonsense",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SteamLayerConfigure(text));
    }
    ASSERT_TRUE(SteamAPI_Init());
    EXPECT_EQ(SteamUser()->GetSteamID().ConvertToUint64(), 5u);
    SteamAPI_Shutdown();

    // The largest values still fit.
    const std::string largest = "user_id=18446744073709551615\nticket=" + std::string(2048, 'f');
    ASSERT_TRUE(SteamLayerConfigure(largest.c_str()));
    ASSERT_TRUE(SteamAPI_Init());
    EXPECT_EQ(SteamUser()->GetSteamID().ConvertToUint64(), 18446744073709551615ull);
    TicketReceiver receiver;
    receiver.Request();
    SteamAPI_RunCallbacks();
    EXPECT_EQ(CopyTicket(), std::vector<uint8_t>(1024, 0xFF));
}

void WriteSettingsFile(const char* text)
{
    FILE* file = std::fopen(SettingsFilePath().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
}

TEST_F(SteamLayer, SettingsFileBesideTheProgram)
{
    ASSERT_TRUE(SteamLayerConfigure(nullptr));

    WriteSettingsFile("user_id=123456789\nticket=CAFE\nticket_result=limit_exceeded\n");
    ASSERT_TRUE(SteamAPI_Init());
    EXPECT_EQ(SteamUser()->GetSteamID().ConvertToUint64(), 123456789u);
    TicketReceiver receiver;
    receiver.Request();
    SteamAPI_RunCallbacks();
    EXPECT_EQ(receiver.lastResult, k_EResultLimitExceeded);
    SteamAPI_Shutdown();

    WriteSettingsFile("init=fail\n");
    EXPECT_FALSE(SteamAPI_Init());
    WriteSettingsFile("user_id=12\nticket=nothex\n");
    EXPECT_FALSE(SteamAPI_Init()) << "a damaged file signed someone in";

    ASSERT_TRUE(DeleteFileA(SettingsFilePath().c_str()));
    ASSERT_TRUE(SteamAPI_Init());
    EXPECT_EQ(SteamUser()->GetSteamID().ConvertToUint64(), kSteamLayerDefaultUserId);
}

}  // namespace
