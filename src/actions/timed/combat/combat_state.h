// The local player's swing, parry and attack state, and the thrown objects
// whose end the player has reported. Main thread under the engine lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct YCombatState {
    // Per hand (0 the left arm, 1 the right): the frame timer's
    // milliseconds of the last swing and the interval until the next.
    uint32_t lastSwingMs[2] = {};
    uint32_t intervalMs[2] = {};
    // 0 none, 1 swinging, 2 parrying.
    uint8_t swingState = 0;
    int32_t currentHand = 0;
    bool parryHeld = false;
    // Set when an attack breaks a held parry.
    bool queuedSwing = false;
    int32_t queuedHand = 0;
    // Set by the server's stop (message 113 with code 2).
    bool stopRequested = false;
    // A swing that ends with it set sends no attack.
    bool swingCancelled = false;
    bool posePlaying = false;
    bool combatMotion = false;
    int32_t swingAnimation = 0;
    int32_t parryAnimation = 0;
    float swingSpeed = 1.0f;
    int32_t direction = 4;
    int32_t directionCopy = 4;
    // 0-100, kept by the swing update.
    float swingProgress = 0.0f;
    float lastShotProgress = 0.0f;
    float turnLimit = 180.0f;
    float reach = 0.0f;
    float baseReach = 0.0f;
};

// The local player's thrown objects whose end (request 52) went out: sent
// once, and again only after ResendMs while the server keeps the object.
struct YThrownReports {
    static constexpr uint32_t ResendMs = 5000;

    struct Entry {
        uint32_t objectId;
        uint32_t sentMs;
    };
    std::vector<Entry> sent;

    // Whether request 52 for the object may go out at nowMs; records it when
    // so.
    bool ShouldSend(uint32_t objectId, uint32_t nowMs);
    // Forgets the objects no longer in flight.
    template <typename StillThrown>
    void Prune(StillThrown stillThrown)
    {
        size_t kept = 0;
        for (const Entry& entry : sent) {
            if (stillThrown(entry.objectId))
                sent[kept++] = entry;
        }
        sent.resize(kept);
    }
};
