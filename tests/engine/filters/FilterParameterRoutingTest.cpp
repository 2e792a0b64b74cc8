#include <gtest/gtest.h>

#include "common/ParameterIds.h"
#include "engine/filters/FilterTestSignals.h"
#include "engine/filters/Ladder.h"
#include "engine/filters/PolyvoksFilter.h"
#include "engine/filters/WestCoastFilter.h"
#include "engine/filters/XpanderFilter.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace zyo;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlockSize = 256;
constexpr int kBlocks = 100; // long enough for the Ladder's contour to reach its sustain
constexpr int kNote = 67;    // off every filter's centre note, so key tracking is heard

// One filter model: how to make it, what every render of it hears first, and for each parameter it
// listens to a value that sounds different from that starting point.
struct Model
{
    const char* name;
    std::function<std::unique_ptr<HandOverFilter>()> make;
    std::vector<const char*> listened;
    std::map<std::string, float> base;
    std::map<std::string, float> heard;
};

template <typename Filter>
std::vector<const char*> listenedBy()
{
    return { Filter::kListenedParameters.begin(), Filter::kListenedParameters.end() };
}

std::vector<Model> models()
{
    using namespace ids;
    return {
        { "Ladder", [] { return std::make_unique<Ladder>(); }, listenedBy<Ladder>(),
          { { LADDER_FREQ, 1000.0f }, { CONTOUR_AMOUNT, 0.1f } },
          { { LADDER_FREQ, 300.0f }, { LADDER_RES, 0.9f }, { LADDER_DRIVE, 5.0f }, { LADDER_KEYTRACK, 1.0f },
            { CONTOUR_AMOUNT, 0.4f }, { CONTOUR_ADSR_ATTACK, 0.5f }, { CONTOUR_ADSR_DECAY, 0.05f },
            { CONTOUR_ADSR_SUSTAIN, 0.8f } } },
        { "Xpander", [] { return std::make_unique<XpanderFilter> (nullptr); }, listenedBy<XpanderFilter>(),
          {},
          { { XPANDER_FREQ, 300.0f }, { XPANDER_RES, 0.8f }, { XPANDER_DRIVE, 5.0f }, { XPANDER_KEYTRACK, 1.0f },
            { XPANDER_FREQ_L_OFFSET, 1.0f }, { XPANDER_FREQ_R_OFFSET, 1.0f }, { XPANDER_RES_L_OFFSET, 0.5f },
            { XPANDER_RES_R_OFFSET, 0.5f }, { XPANDER_MODE, 3.0f } } },
        { "West Coast", [] { return std::make_unique<WestCoastFilter>(); }, listenedBy<WestCoastFilter>(),
          { { WESTCOAST_SYMMETRY, 0.3f } },
          { { WESTCOAST_DRIVE, 5.0f }, { WESTCOAST_SYMMETRY, 0.6f }, { WESTCOAST_CONTROL, 1.0f },
            { WESTCOAST_VACTROL_PROFILE, 3.0f }, { WESTCOAST_SPAN, 2.0f }, { WESTCOAST_LPG_MODE, 0.0f },
            { WESTCOAST_KEYBOARD_STRIKE, 0.0f }, { WESTCOAST_LPG_POLES, 0.0f }, { WESTCOAST_MIRROR, 1.0f },
            { WESTCOAST_WAVEFOLDER_TONE, 1.0f } } },
        { "Polyvoks",
          []
          {
              auto filter = std::make_unique<PolyvoksFilter>();
              filter->drawVoiceOffsets (0); // chaos scales these
              return filter;
          },
          listenedBy<PolyvoksFilter>(),
          {},
          { { POLYVOKS_FREQ, 300.0f }, { POLYVOKS_RES, 0.8f }, { POLYVOKS_CHAOS, 0.5f }, { POLYVOKS_DRIVE, 5.0f },
            { POLYVOKS_KEYTRACK, 1.0f }, { POLYVOKS_MODE, 1.0f } } },
    };
}

// A note through the model after its starting point and then the given changes.
std::vector<std::vector<float>> render (const Model& model, const std::map<std::string, float>& changes)
{
    auto filter = model.make();
    filter->prepare ({ kRate, (juce::uint32) kBlockSize, 2 });
    for (const auto& [id, value] : model.base)
        filter->parameterChanged (id, value);
    for (const auto& [id, value] : changes)
        filter->parameterChanged (id, value);
    filter->setNotePitch ((float) kNote);
    filter->noteOn (kNote, 1.0f, 0.0f);
    return zyo::test::renderThrough (*filter, kRate, 220.0, 0.5f, kBlockSize, kBlocks);
}
} // namespace

// Every parameter a filter listens to reaches it, each to a place of its own; an ID that is not
// one of them, even one that merely contains one of them, changes nothing.
TEST (FilterParameterRouting, EveryListenedIdReachesTheFilterAndNoOtherIdDoes)
{
    for (const auto& model : models())
    {
        SCOPED_TRACE (model.name);
        const auto reference = render (model, {});

        std::map<std::string, std::vector<std::vector<float>>> outputs;
        for (const auto* id : model.listened)
        {
            const auto value = model.heard.find (id);
            if (value == model.heard.end())
            {
                ADD_FAILURE() << id << " has no case";
                continue;
            }

            const auto output = render (model, { *value });
            EXPECT_TRUE (output != reference) << id << " did not reach the filter";
            for (const auto& [other, otherOutput] : outputs)
                EXPECT_TRUE (output != otherOutput) << id << " landed where " << other << " did";
            outputs[id] = output;

            for (const auto& stranger : { std::string (id) + "_2", "X" + std::string (id), std::string ("FILTER_TYPE") })
                EXPECT_TRUE (render (model, { { stranger, value->second } }) == reference) << stranger << " reached the filter";
        }
    }
}
