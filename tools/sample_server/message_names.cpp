/*
 * Turns message ids into the short names used in the log. Two constant tables hold the known ids,
 * one for each direction, and both lookups share one search that falls back to the number. The
 * caller has to know the direction, because an id can mean different things each way: 15 is
 * "create character" from the client and "character" from the server.
 */
#include "sample_server/message_names.h"

namespace {

struct Name {
    uint16_t id;
    const char* name;
};

// The order is only for reading, since the search does not rely on it, and ids may be left out. An
// id listed twice would show just its first name.
constexpr Name Requests[] = {
    {1, "keep-alive"},
    {2, "quit"},
    {6, "ticket login"},
    {7, "account link"},
    {12, "name check"},
    {15, "create character"},
    {17, "delete character"},
    {18, "character-screen notice"},
    {21, "crash log begin"},
    {22, "crash log line"},
    {23, "crash log end"},
    {24, "game-master command"},
    {25, "spawn"},
    {28, "enter world"},
    {30, "world-ready answer"},
    {34, "sector contents request"},
    {48, "object place"},
    {52, "thrown object done"},
    {54, "effect request"},
    {69, "skill lock"},
    {74, "attack"},
    {75, "bow shot"},
    {78, "crafting step"},
    {79, "unlearn scheme"},
    {82, "construction"},
    {85, "cooking step"},
    {95, "social invitation"},
    {99, "tribe information request"},
    {103, "character data request"},
    {107, "position report"},
    {108, "state report"},
    {111, "action request"},
    {114, "chat line"},
    {117, "item move"},
    {118, "tool-belt place"},
    {120, "put item down"},
    {121, "item discard"},
    {132, "animation started"},
    {141, "die"},
    {143, "use or interact"},
    {145, "use option"},
    {146, "cancel action"},
    {147, "action done"},
    {148, "gather from water"},
    {150, "level-up window request"},
    {152, "level-up choices"},
    {153, "stat-up window request"},
    {155, "stat-up choices"},
    {157, "parry"},
    {159, "revive"},
    {162, "container window closed"},
    {169, "tribe-name check"},
    {181, "item details"},
    {183, "stack a container"},
    {208, "ignore"},
    {210, "loops ended"},
    {211, "loops released"},
    {214, "entity label"},
};

// Names need not be unique: 15 and 59 both read "character", so the name alone does not tell them
// apart.
constexpr Name ServerMessages[] = {
    {1, "ping"},
    {5, "login reply"},
    {9, "character list complete"},
    {10, "character invalid"},
    {11, "server full"},
    {14, "name approved"},
    {15, "character"},
    {16, "player record"},
    {29, "enter world"},
    {31, "world ready"},
    {32, "zone load"},
    {37, "environment"},
    {40, "trees"},
    {45, "sector objects"},
    {49, "object update"},
    {59, "character"},
    {68, "skill"},
    {72, "character progress"},
    {102, "character spawn"},
    {105, "character snapshot"},
    {112, "action start"},
    {113, "action interrupt"},
    {114, "chat line"},
    {118, "tool slot"},
    {119, "inventory add"},
    {120, "inventory remove"},
    {123, "inventory set"},
    {124, "container add"},
    {125, "container remove"},
    {144, "use options"},
    {151, "level-up points"},
    {154, "stat-up points"},
    {163, "container open"},
    {182, "item details"},
    {206, "stats"},
    {213, "entity label"},
    {220, "bundle"},
};

// Walks the table from the front and returns a copy of the first match's name. N comes from the
// array itself, so a new row needs no count changed. An unlisted id is not an error: request 3
// comes back as "request 3".
template <size_t N>
std::string Find(const Name (&table)[N], uint16_t id, const char* fallback)
{
    for (const Name& n : table) {
        if (n.id == id)
            return n.name;
    }
    return std::string(fallback) + " " + std::to_string(id);
}

}  // namespace

std::string RequestName(uint16_t id) { return Find(Requests, id, "request"); }

std::string ServerMessageName(uint16_t id) { return Find(ServerMessages, id, "message"); }
