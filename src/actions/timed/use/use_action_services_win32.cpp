// The engine's side of the use starters' windows.
#include "actions/timed/use/use_action_services.h"

#include "core/engine.h"

namespace {

// The pet feed and creature rename windows belong to the trade, vendor
// and pet panels (subsystem 15), not built yet: least bodies.
class EngineUseActionServices : public YUseActionServices {
public:
    void OpenPetFeedPanel(uint32_t) override {}
    void OpenCreatureRenamePanel(uint32_t) override {}
};

} // namespace

YUseActionServices& EngineUseActionServicesOf(YorvuEngine&)
{
    static EngineUseActionServices services;
    return services;
}
