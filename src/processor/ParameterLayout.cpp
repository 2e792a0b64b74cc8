/*
 * Builds the full set of the processor's parameters for its AudioProcessorValueTreeState.
 * createParameterLayout fills a ParameterList from top to bottom, using helpers that create the
 * lockable types and a plain add for the types that have no lock; toLayout then hands the objects
 * over. The sequence of calls is itself data, since it fixes the order of the parameters, so
 * inserting or moving a call shifts those after it. Default indices of choices count in the list
 * as passed, after the placeholder and excluded items have been taken out.
 */
#include "processor/ZYOAudioProcessor.h"

#include "common/ChoiceLists.h"
#include "common/ParameterIds.h"
#include "processor/LockableAudioParameterBool.h"
#include "processor/LockableAudioParameterChoice.h"
#include "processor/LockableFloatParameter.h"
#include "processor/NonAutomatableParameters.h"
#include "services/ZYOSingleton.h"

#include <memory>
#include <vector>

namespace zyo
{
namespace
{
namespace ids = zyo::ids;
namespace names = zyo::names;
namespace choices = zyo::choices;

// Collects the parameters in creation order; that order is the host's order.
class ParameterList
{
public:
    // The 0..1 position is the value's share of the range raised to the power of skew, so a skew
    // below 1 gives low values more travel and 1 is linear. With symmetricSkew the curve runs
    // outwards from the middle: the contour amount, -1..1 with skew 0.21997309, has 0 at position
    // 0.5, about 0.043 at 0.75 and about -0.043 at 0.25.
    void addFloat (const char* id, const juce::String& name, float start, float end, float step, float skew,
                   float defaultValue, bool symmetricSkew = false)
    {
        // The 0 beside the id is the ParameterID version hint; every parameter of this layout has
        // the same one.
        add (std::make_unique<LockableFloatParameter> (juce::ParameterID { id, 0 }, name,
                                                       juce::NormalisableRange<float> (start, end, step, skew,
                                                                                       symmetricSkew),
                                                       defaultValue));
    }

    void addChoice (const char* id, const juce::String& name, const juce::StringArray& items, int defaultIndex)
    {
        add (std::make_unique<LockableAudioParameterChoice> (juce::ParameterID { id, 0 }, name, items, defaultIndex));
    }

    void addBool (const char* id, const juce::String& name, bool defaultValue)
    {
        add (std::make_unique<LockableAudioParameterBool> (juce::ParameterID { id, 0 }, name, defaultValue));
    }

    // Takes ownership, and is the way in for parameters that the lockable helpers do not create.
    void add (std::unique_ptr<juce::RangedAudioParameter> parameter) { parameters.push_back (std::move (parameter)); }

    juce::AudioProcessorValueTreeState::ParameterLayout toLayout()
    {
        // The layout moves the pointers out of the vector, as a unique_ptr cannot be copied. The
        // list then holds only nulls, so this can be called just once.
        return { parameters.begin(), parameters.end() };
    }

private:
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
};

juce::StringArray oscillatorTypeChoices()
{
    // The index removed below counts in the list without the placeholder.
    auto items = choices::withoutPlaceholder (choices::oscillatorTypes);

    // The noise oscillator is no choice of the oscillator type.
    if (items.size() >= 3)
        items.remove (2);

    // Removing an item closes the gap: what stood at index 3 is now stored by the parameter as 2.
    // From there on, a parameter index is one lower than the position in the list before the
    // removal.
    return items;
}

juce::StringArray filterTypeChoices()
{
    // As for the oscillator types, the placeholder is taken out before the index is applied.
    auto items = choices::withoutPlaceholder (choices::filterTypes);

    // The Polyvoks filter is no choice of the filter type.
    if (items.size() >= 4)
        items.remove (3);

    // Here the shift starts at 3: an item that stood at index 4 is now choice 3, while the first
    // three keep their numbers.
    return items;
}

// The names of the singleton's filter-mode table, or the built-in names when
// there is no table (or no singleton yet, while the singleton itself is being made).
juce::StringArray xpanderModeChoices()
{
    juce::StringArray items;
    // Both the singleton and its table may be null here, so each is tested before use.
    auto* singleton = ZYOSingleton::getInstance();

    if (singleton != nullptr && singleton->filterModes != nullptr)
    {
        // The names are read once, while the layout is being built. The parameter keeps its
        // choices in a const member, so a table that changes later does not alter them.
        for (const auto& mode : *singleton->filterModes)
            items.add (mode.name);

        // Added so that the table's names and the built-in names can go through the same
        // placeholder removal at the end.
        items.add ("Dummy");
    }
    else
    {
        items = choices::xpanderModes;
    }

    return choices::withoutPlaceholder (items);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout ZYOAudioProcessor::createParameterLayout()
{
    // Local to this call: it owns the parameters only until toLayout passes them on.
    ParameterList p;

    // Main oscillator
    p.addFloat (ids::ZYOSC_IP_, "IP-y1", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    p.addFloat (ids::ZYOSC_IM_, "IM-x1", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    p.addFloat (ids::ZYOSC_JP_, "JP-y2", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    // The small non-zero default is ten steps of 0.001 above the lower end.
    p.addFloat (ids::ZYOSC_JM_, "JM-x2", 0.0f, 1.0f, 0.001f, 1.0f, 0.01f);
    p.addFloat (ids::ZYOSC_KP_, "KP-y3", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f);
    p.addFloat (ids::ZYOSC_KM_, "KM-x3", 0.0f, 1.0f, 0.001f, 1.0f, 0.1f);
    // Linear over a wide range, so the default of 1 lies at only 0.01 of the travel.
    p.addFloat (ids::ZYOSC_CLIP_, names::ZYOSC_CLIP_, 0.0f, 100.0f, 0.01f, 1.0f, 1.0f);
    // The skew of 0.4 puts the middle of the control at about 5.07 instead of 12.5, giving low
    // values more room. The default of 24 is the upper end.
    p.addFloat (ids::ZYOSC_BITDEPTH_, names::ZYOSC_BITDEPTH_, 1.0f, 24.0f, 0.01f, 0.4f, 24.0f);
    p.addFloat (ids::ZYOSC_DOWNSAMPLE_, names::ZYOSC_DOWNSAMPLE_, 0.0f, 1.0f, 0.001f, 1.0f, 1.0f);
    // The default 2 is the third entry of the list without its placeholder. A change in the order
    // of that list would give the same index another meaning.
    p.addChoice (ids::ZYOSC_RETRIG_MODE_, names::ZYOSC_RETRIG_MODE_,
                 choices::withoutPlaceholder (choices::zyoscRetrigModes), 2);
    p.addChoice (ids::ZYOSC_BUCKET, names::ZYOSC_BUCKET, choices::withoutPlaceholder (choices::bucketDirections), 2);
    // The skew puts the middle at about 223.6, the geometric mean of 25 and 2000, so each half of
    // the control spans the same ratio. It is log(0.5) / log((middle - start) / (end - start)) and
    // has to be recomputed when either end changes. The other frequency ranges and the LFO rates
    // have skews derived in the same way.
    p.addFloat (ids::ZYOSC_FREQ, names::ZYOSC_FREQ, 25.0f, 2000.0f, 0.01f, 0.3017624f, 440.0f);

    // Per voice: the main oscillator's quaternion and the voice switch
    for (int voice = 0; voice < ids::numVoiceParameterSets; ++voice)
    {
        // The voice number goes into the id because ids must be unique within the state. The
        // quaternion parameters have the same display name for every voice, so only the id tells
        // them apart.
        const auto id = [voice] (const char* base) { return juce::ParameterID { ids::voiceParameterID (base, voice), 0 }; };

        p.add (std::make_unique<NonAutomatableFloatParameter> (id (ids::ZYOSC_QUAT_L_), "QL"));
        p.add (std::make_unique<NonAutomatableFloatParameter> (id (ids::ZYOSC_QUAT_I_), "QI"));
        p.add (std::make_unique<NonAutomatableFloatParameter> (id (ids::ZYOSC_QUAT_J_), "QJ"));
        p.add (std::make_unique<NonAutomatableFloatParameter> (id (ids::ZYOSC_QUAT_K_), "QK"));
        // Only voice 0 starts enabled. This is a plain juce bool: it can be automated, unlike the
        // quaternion parts above, but has no lock, so isParameterLocked returns false for it. The
        // name counts from 0 as well.
        p.add (std::make_unique<juce::AudioParameterBool> (id (ids::VOICES_ENABLED_NUM_),
                                                           "Voice Active " + juce::String (voice), voice == 0));
    }

    // Ladder filter
    p.addBool (ids::LADDER_ENABLED, "Filter Active", true);
    // The middle lies at 800, the geometric mean of 40 and 16000.
    p.addFloat (ids::LADDER_FREQ, names::LADDER_FREQ, 40.0f, 16000.0f, 0.01f, 0.22767024f, 10000.0f);
    // A skew of 0.5 is a square-root curve: the middle of the control is 2.5, and the default 1
    // lies at about 0.32.
    p.addFloat (ids::LADDER_DRIVE, names::LADDER_DRIVE, 0.0f, 10.0f, 0.01f, 0.5f, 1.0f);
    p.addFloat (ids::LADDER_RES, names::LADDER_RES, 0.0f, 1.0f, 0.001f, 1.0f, 0.05f);
    p.addFloat (ids::LADDER_KEYTRACK, names::LADDER_KEYTRACK, 0.0f, 2.0f, 0.005f, 1.0f, 0.0f);

    // Filter contour
    p.addFloat (ids::CONTOUR_AMOUNT, names::CONTOUR_AMOUNT, -1.0f, 1.0f, 0.0002f, 0.21997309f, 0.0f, true);
    // The range starts at 0.001, so a time of zero cannot be set. The skew of 0.37 puts the middle
    // at about 3.07 instead of 10. The amplifier envelope and the attack and release of the dual
    // slopes use the same range and skew.
    p.addFloat (ids::CONTOUR_ADSR_ATTACK, names::CONTOUR_ADSR_ATTACK, 0.001f, 20.0f, 0.001f, 0.37f, 0.2f);
    p.addFloat (ids::CONTOUR_ADSR_DECAY, names::CONTOUR_ADSR_DECAY, 0.001f, 20.0f, 0.001f, 0.37f, 0.5f);
    p.addFloat (ids::CONTOUR_ADSR_SUSTAIN, names::CONTOUR_ADSR_SUSTAIN, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f);

    // Xpander filter
    p.addBool (ids::XPANDER_ENABLED, "Xpander Filter Active", true);
    // The middle is about 632.5, the geometric mean of 20 and 20000; the Polyvoks frequency uses
    // the same numbers.
    p.addFloat (ids::XPANDER_FREQ, names::XPANDER_FREQ, 20.0f, 20000.0f, 0.01f, 0.19889383f, 1000.0f);
    p.addFloat (ids::XPANDER_RES, names::XPANDER_RES, 0.0f, 1.0f, 0.001f, 1.0f, 0.1f);
    p.addFloat (ids::XPANDER_DRIVE, names::XPANDER_DRIVE, 1.0f, 10.0f, 0.01f, 1.0f, 1.0f);
    p.addFloat (ids::XPANDER_KEYTRACK, names::XPANDER_KEYTRACK, 0.0f, 2.0f, 0.005f, 1.0f, 0.0f);
    // The list may come from the singleton's table, so its length is known only at run time; the
    // default 0 fits any list that is not empty.
    p.addChoice (ids::XPANDER_MODE, names::XPANDER_MODE, xpanderModeChoices(), 0);
    // Linear and centred, so no offset is position 0.5. The step of 0.1 makes the default text
    // show one decimal place.
    p.addFloat (ids::XPANDER_FREQ_L_OFFSET, names::XPANDER_FREQ_L_OFFSET, -5.0f, 5.0f, 0.1f, 1.0f, 0.0f);
    p.addFloat (ids::XPANDER_FREQ_R_OFFSET, names::XPANDER_FREQ_R_OFFSET, -5.0f, 5.0f, 0.1f, 1.0f, 0.0f);
    p.addFloat (ids::XPANDER_RES_L_OFFSET, names::XPANDER_RES_L_OFFSET, -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    p.addFloat (ids::XPANDER_RES_R_OFFSET, names::XPANDER_RES_R_OFFSET, -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);

    // West Coast filter
    p.addBool (ids::WESTCOAST_ENABLED, "West Coast Filter Active", true);
    p.addFloat (ids::WESTCOAST_DRIVE, names::WESTCOAST_DRIVE, 0.0f, 10.0f, 0.01f, 1.0f, 1.0f);
    p.addFloat (ids::WESTCOAST_SYMMETRY, names::WESTCOAST_SYMMETRY, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f);
    p.addChoice (ids::WESTCOAST_LPG_MODE, names::WESTCOAST_LPG_MODE, choices::withoutPlaceholder (choices::gateModes), 2);
    p.addFloat (ids::WESTCOAST_CONTROL, names::WESTCOAST_CONTROL, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f);
    // A float with a step of 1 takes just the whole values 0 to 4: position 0.6 is 2.4 and snaps
    // to 2. The text has no decimals, yet the host is told of a continuous parameter, because
    // LockableFloatParameter does not derive its step count from the step.
    p.addFloat (ids::WESTCOAST_VACTROL_PROFILE, names::WESTCOAST_VACTROL_PROFILE, 0.0f, 4.0f, 1.0f, 1.0f, 1.0f);
    p.addFloat (ids::WESTCOAST_SPAN, names::WESTCOAST_SPAN, 0.5f, 6.0f, 0.01f, 1.0f, 5.0f);
    p.addChoice (ids::WESTCOAST_KEYBOARD_STRIKE, names::WESTCOAST_KEYBOARD_STRIKE,
                 choices::withoutPlaceholder (choices::keyStrikeModes), 1);
    // These two keep "Dummy" as a real third choice.
    p.addChoice (ids::WESTCOAST_LPG_POLES, names::WESTCOAST_LPG_POLES, choices::gatePoles, 1);
    p.addBool (ids::WESTCOAST_MIRROR, names::WESTCOAST_MIRROR, false);
    p.addChoice (ids::WESTCOAST_WAVEFOLDER_TONE, names::WESTCOAST_WAVEFOLDER_TONE, choices::wavefolderTones, 0);

    // Polyvoks filter
    p.addFloat (ids::POLYVOKS_FREQ, names::POLYVOKS_FREQ, 20.0f, 20000.0f, 0.01f, 0.19889383f, 1000.0f);
    // The Polyvoks parameters are registered although filterTypeChoices leaves that filter out;
    // without them, all later parameters would move up in the order.
    p.addFloat (ids::POLYVOKS_RES, names::POLYVOKS_RES, 0.0f, 1.0f, 0.01f, 1.0f, 0.1f);
    p.addFloat (ids::POLYVOKS_CHAOS, names::POLYVOKS_CHAOS, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f);
    p.addFloat (ids::POLYVOKS_DRIVE, names::POLYVOKS_DRIVE, 0.0f, 10.0f, 0.01f, 1.0f, 1.0f);
    p.addChoice (ids::POLYVOKS_MODE, names::POLYVOKS_MODE, choices::withoutPlaceholder (choices::polyvoksModes), 0);
    // The step is 0.01 here but 0.005 for the ladder and Xpander key tracking, so this text shows
    // two decimals and theirs three.
    p.addFloat (ids::POLYVOKS_KEYTRACK, names::POLYVOKS_KEYTRACK, 0.0f, 2.0f, 0.01f, 1.0f, 0.0f);

    // Filter type
    p.addChoice (ids::FILTER_TYPE, names::FILTER_TYPE, filterTypeChoices(), 0);

    // Amplifier and its envelope
    p.addFloat (ids::ENVELOPE_CURVES, names::ENVELOPE_CURVES, -1.0f, 1.0f, 0.005f, 1.0f, 0.8f);
    p.addFloat (ids::ADSR_AMOUNT, names::ADSR_AMOUNT, -1.0f, 1.0f, 0.005f, 1.0f, 0.0f);
    // Range, skew and default match the contour attack, so equal positions of the two controls
    // mean equal values.
    p.addFloat (ids::ADSR_ATTACK, names::ADSR_ATTACK, 0.001f, 20.0f, 0.001f, 0.37f, 0.2f);
    p.addFloat (ids::ADSR_DECAY, names::ADSR_DECAY, 0.001f, 20.0f, 0.001f, 0.37f, 0.5f);
    p.addFloat (ids::ADSR_SUSTAIN, names::ADSR_SUSTAIN, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f);
    p.addFloat (ids::ADSR_RELEASE, names::ADSR_RELEASE, 0.001f, 20.0f, 0.001f, 0.37f, 0.5f);
    p.addFloat (ids::VCA_AMOUNT, names::VCA_AMOUNT, 0.0f, 1.0f, 0.005f, 1.0f, 1.0f);
    p.addFloat (ids::VCA_VEL_AMOUNT, names::VCA_VEL_AMOUNT, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f);

    // Output stage
    p.addFloat (ids::OUT_DRIVE, names::OUT_DRIVE, -100.0f, 16.0f, 0.01f, 1.0f, -12.0f);
    // Linear, so 0 is not central: it lies at 100 / 116, about 0.86 of the travel, and the drive's
    // default of -12 at about 0.76.
    p.addFloat (ids::OUT_MAIN_LEVEL, names::OUT_MAIN_LEVEL, -100.0f, 16.0f, 0.01f, 1.0f, 0.0f);
    p.addFloat (ids::OUT_BALANCE, names::OUT_BALANCE, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f);
    p.addBool (ids::OUT_SOFT_CLIP, names::OUT_SOFT_CLIP, false);

    // Voices shuffle and oscillator type
    p.add (std::make_unique<NonAutomatableBoolParameter> (juce::ParameterID { ids::VOICES_SHUFFLE, 0 },
                                                          names::VOICES_SHUFFLE, true));
    // Index 0 is the first item of the shortened list; see oscillatorTypeChoices for how its
    // numbers relate to the full one.
    p.addChoice (ids::OSC_TYPE_, names::OSC_TYPE_, oscillatorTypeChoices(), 0);

    // VPS oscillator
    p.addFloat (ids::VPS_FREQ, names::VPS_FREQ, 25.0f, 2000.0f, 0.01f, 0.3017624f, 440.0f);
    p.addFloat (ids::VPS_SPREAD_, names::VPS_SPREAD_, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    p.addFloat (ids::VPS_MIX_, names::VPS_MIX_, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    p.addFloat (ids::VPS_SIZE_, names::VPS_SIZE_, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    p.addFloat (ids::VPS_D_VALUE_, names::VPS_D_VALUE_, 0.0f, 1.0f, 0.001f, 1.0f, 0.5f);
    // Ten times as wide as the range above, so the same default of 0.5 lies at 0.05 instead of the
    // middle.
    p.addFloat (ids::VPS_V_VALUE_, names::VPS_V_VALUE_, 0.0f, 10.0f, 0.001f, 1.0f, 0.5f);
    p.addChoice (ids::VPS_RETRIG_MODE_, names::VPS_RETRIG_MODE_, choices::withoutPlaceholder (choices::vpsRetrigModes), 2);
    p.addBool (ids::VPS_AA_ENABLED_, names::VPS_AA_ENABLED_, true);
    p.addFloat (ids::VPS_MOD_V_, names::VPS_MOD_V_, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    p.addFloat (ids::VPS_MOD_D_, names::VPS_MOD_D_, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    // Another float used in whole steps, with nine values from 0 to 8.
    p.addFloat (ids::VPS_SUB_MODE_, names::VPS_SUB_MODE_, 0.0f, 8.0f, 1.0f, 1.0f, 0.0f);

    // Noise oscillator
    p.addFloat (ids::NOISE_LEVEL_, names::NOISE_LEVEL_, 0.0f, 1.0f, 0.001f, 1.0f, 0.5f);

    // Lissajous modulator
    p.addFloat (ids::LISSAJOU_FREQ_, names::LISSAJOU_FREQ_, 1.0f, 2000.0f, 0.01f, 0.18133035f, 440.0f);
    // The ends are reciprocals, so their geometric mean is 1 and the default sits exactly in the
    // middle. The skew equals the ladder frequency's because both ranges span a ratio of 400.
    p.addFloat (ids::LISSAJOU_RATIO_, names::LISSAJOU_RATIO_, 0.05f, 20.0f, 0.001f, 0.22767024f, 1.0f);
    p.addFloat (ids::LISSAJOU_PHASE_, names::LISSAJOU_PHASE_, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    p.addFloat (ids::LISSAJOU_KEYTRACK_, names::LISSAJOU_KEYTRACK_, 0.0f, 2.0f, 0.001f, 1.0f, 0.0f);
    p.addBool (ids::LISSAJOU_RETRIG_, names::LISSAJOU_RETRIG_, false);
    p.addBool (ids::LISSAJOU_LFO_, names::LISSAJOU_LFO_, true);

    // LFO 1
    p.addFloat (ids::LFO1_RATE, names::LFO1_RATE, 0.01f, 20.0f, 0.01f, 0.18133035f, 2.0f);
    p.addFloat (ids::LFO1_DEPTH, names::LFO1_DEPTH, -1.0f, 1.0f, 0.01f, 1.0f, 1.0f);
    p.addFloat (ids::LFO1_MORPH, names::LFO1_MORPH, 0.0f, 2.0f, 0.01f, 1.0f, 1.0f);
    // The range stops one step short of 0 and of 1, so neither extreme can be reached; 0.5 is the
    // exact middle.
    p.addFloat (ids::LFO1_SYMMETRY, names::LFO1_SYMMETRY, 0.001f, 0.999f, 0.001f, 1.0f, 0.5f);
    p.addFloat (ids::LFO1_SPICES, names::LFO1_SPICES, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f);
    p.addBool (ids::LFO1_BIPOLAR, names::LFO1_BIPOLAR, true);
    // The default of 90 lies at 270 / 360, or 0.75 of the travel.
    p.addFloat (ids::LFO1_OUTPUT_2_PHI, names::LFO1_OUTPUT_2_PHI, -180.0f, 180.0f, 0.1f, 1.0f, 90.0f);
    p.addFloat (ids::LFO1_DEPTH_2, names::LFO1_DEPTH_2, -1.0f, 1.0f, 0.01f, 1.0f, 1.0f);
    p.addBool (ids::LFO1_TEMPO_SYNC, names::LFO1_TEMPO_SYNC, false);
    p.addBool (ids::LFO1_KEYBOARD_ENABLED, names::LFO1_KEYBOARD_ENABLED, false);
    // Index 6 is the seventh division. The LFOs and both slopes draw on this one list, so an entry
    // inserted before it would shift the default of each.
    p.addChoice (ids::LFO1_BEAT_DIVISION, names::LFO1_BEAT_DIVISION, choices::withoutPlaceholder (choices::beatDivisions), 6);
    p.addChoice (ids::LFO1_SYNC_MODE, names::LFO1_SYNC_MODE, choices::withoutPlaceholder (choices::syncModes), 0);

    // LFO 2
    p.addFloat (ids::LFO2_RATE, names::LFO2_RATE, 0.01f, 20.0f, 0.01f, 0.18133035f, 2.0f);
    // LFO 2 repeats the ranges, skews and defaults of LFO 1 throughout; a change to one has to be
    // made to the other if they are to stay alike.
    p.addFloat (ids::LFO2_DEPTH, names::LFO2_DEPTH, -1.0f, 1.0f, 0.01f, 1.0f, 1.0f);
    p.addFloat (ids::LFO2_MORPH, names::LFO2_MORPH, 0.0f, 2.0f, 0.01f, 1.0f, 1.0f);
    p.addFloat (ids::LFO2_SYMMETRY, names::LFO2_SYMMETRY, 0.001f, 0.999f, 0.001f, 1.0f, 0.5f);
    p.addFloat (ids::LFO2_SPICES, names::LFO2_SPICES, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f);
    p.addBool (ids::LFO2_BIPOLAR, names::LFO2_BIPOLAR, true);
    p.addFloat (ids::LFO2_OUTPUT_2_PHI, names::LFO2_OUTPUT_2_PHI, -180.0f, 180.0f, 0.1f, 1.0f, 90.0f);
    p.addFloat (ids::LFO2_DEPTH_2, names::LFO2_DEPTH_2, -1.0f, 1.0f, 0.01f, 1.0f, 1.0f);
    p.addBool (ids::LFO2_TEMPO_SYNC, names::LFO2_TEMPO_SYNC, false);
    p.addBool (ids::LFO2_KEYBOARD_ENABLED, names::LFO2_KEYBOARD_ENABLED, false);
    p.addChoice (ids::LFO2_BEAT_DIVISION, names::LFO2_BEAT_DIVISION, choices::withoutPlaceholder (choices::beatDivisions), 6);
    p.addChoice (ids::LFO2_SYNC_MODE, names::LFO2_SYNC_MODE, choices::withoutPlaceholder (choices::syncModes), 0);

    // LFO retrigger
    p.addBool (ids::LFO1_RETRIG_TRIGGER, names::LFO1_RETRIG_TRIGGER, false);
    // The two retrigger switches follow both LFO blocks instead of sitting inside them; moving
    // them there would change the parameter order.
    p.addBool (ids::LFO2_RETRIG_TRIGGER, names::LFO2_RETRIG_TRIGGER, false);

    // Noise-field modulator
    p.addFloat (ids::PIM2_POS1_X, names::PIM2_POS1_X, 0.0f, 1.0f, 0.001f, 1.0f, 0.25f);
    // By default the four points form a square around the centre: (0.25, 0.25), (0.75, 0.25),
    // (0.25, 0.75) and (0.75, 0.75).
    p.addFloat (ids::PIM2_POS1_Y, names::PIM2_POS1_Y, 0.0f, 1.0f, 0.001f, 1.0f, 0.25f);
    p.addFloat (ids::PIM2_POS2_X, names::PIM2_POS2_X, 0.0f, 1.0f, 0.001f, 1.0f, 0.75f);
    p.addFloat (ids::PIM2_POS2_Y, names::PIM2_POS2_Y, 0.0f, 1.0f, 0.001f, 1.0f, 0.25f);
    p.addFloat (ids::PIM2_POS3_X, names::PIM2_POS3_X, 0.0f, 1.0f, 0.001f, 1.0f, 0.25f);
    p.addFloat (ids::PIM2_POS3_Y, names::PIM2_POS3_Y, 0.0f, 1.0f, 0.001f, 1.0f, 0.75f);
    p.addFloat (ids::PIM2_POS4_X, names::PIM2_POS4_X, 0.0f, 1.0f, 0.001f, 1.0f, 0.75f);
    p.addFloat (ids::PIM2_POS4_Y, names::PIM2_POS4_Y, 0.0f, 1.0f, 0.001f, 1.0f, 0.75f);
    p.addFloat (ids::PIM2_AMP1, names::PIM2_AMP1, -1.0f, 1.0f, 0.01f, 1.0f, 1.0f);
    p.addFloat (ids::PIM2_AMP2, names::PIM2_AMP2, -1.0f, 1.0f, 0.01f, 1.0f, 1.0f);
    p.addFloat (ids::PIM2_AMP3, names::PIM2_AMP3, -1.0f, 1.0f, 0.01f, 1.0f, 1.0f);
    p.addFloat (ids::PIM2_AMP4, names::PIM2_AMP4, -1.0f, 1.0f, 0.01f, 1.0f, 1.0f);
    // The middle is about 4.47, the geometric mean of 1 and 20; the default is the lower end.
    p.addFloat (ids::PIM2_SPEED, names::PIM2_SPEED, 1.0f, 20.0f, 0.01f, 0.40781304f, 1.0f);
    p.addFloat (ids::PIM2_DIR_X, names::PIM2_DIR_X, -1.0f, 1.0f, 0.01f, 1.0f, 0.5f);
    p.addFloat (ids::PIM2_DIR_Y, names::PIM2_DIR_Y, -1.0f, 1.0f, 0.01f, 1.0f, -0.5f);
    // As 0.1 and 10 are reciprocals, the skew puts the default 1 at the middle, with a factor of
    // ten to either side.
    p.addFloat (ids::PIM2_SCALE, names::PIM2_SCALE, 0.1f, 10.0f, 0.01f, 0.28906482f, 1.0f);
    p.addFloat (ids::PIM2_CONTRAST, names::PIM2_CONTRAST, 0.0f, 10.0f, 0.01f, 1.0f, 1.0f);
    // Whole steps again: the only values are 1, 2 and 3, and the default 2 lies at 0.5.
    p.addFloat (ids::PIM2_OCTAVES, names::PIM2_OCTAVES, 1.0f, 3.0f, 1.0f, 1.0f, 2.0f);
    p.addBool (ids::PIM2_RESEED, names::PIM2_RESEED, false);
    p.addBool (ids::PIM2_BIPOLAR1, names::PIM2_BIPOLAR1, true);
    p.addBool (ids::PIM2_BIPOLAR2, names::PIM2_BIPOLAR2, true);
    p.addBool (ids::PIM2_BIPOLAR3, names::PIM2_BIPOLAR3, true);
    p.addBool (ids::PIM2_BIPOLAR4, names::PIM2_BIPOLAR4, true);

    // MPE
    p.addFloat (ids::MPE_ENV_ATTACK, names::MPE_ENV_ATTACK, 0.001f, 5.0f, 0.001f, 0.7f, 0.01f);
    // The skew of 0.7 is milder than the 0.37 of the other envelopes: the middle is about 1.86 in
    // a range that ends at 5.
    p.addFloat (ids::MPE_ENV_RELEASE, names::MPE_ENV_RELEASE, 0.001f, 5.0f, 0.001f, 0.7f, 0.01f);
    p.addFloat (ids::MPE_PRESSURE_SMOOTH, names::MPE_PRESSURE_SMOOTH, 0.0f, 1.0f, 0.001f, 1.0f, 0.1f);
    p.addFloat (ids::MPE_BEND_SMOOTH, names::MPE_BEND_SMOOTH, 0.0f, 1.0f, 0.001f, 1.0f, 0.1f);
    p.addFloat (ids::MPE_SLIDE_SMOOTH, names::MPE_SLIDE_SMOOTH, 0.0f, 1.0f, 0.001f, 1.0f, 0.1f);
    p.addFloat (ids::MPE_MODWHEEL_SMOOTH, names::MPE_MODWHEEL_SMOOTH, 0.0f, 1.0f, 0.001f, 1.0f, 0.1f);

    // Voice stealing and portamento
    p.addChoice (ids::VOICE_STEALING_MODE, names::VOICE_STEALING_MODE,
                 choices::withoutPlaceholder (choices::voiceStealingModes), 0);
    // The middle is about 0.2 of a range up to 2, which leaves half the travel for short times.
    // Unlike the envelope times, this one can be exactly 0, its default.
    p.addFloat (ids::PORTAMENTO_TIME, names::PORTAMENTO_TIME, 0.0f, 2.0f, 0.001f, 0.3f, 0.0f);

    // Dual-slope modulator
    p.addFloat (ids::DSLOPE1_ENV1_ATTACK, names::DSLOPE1_ENV1_ATTACK, 0.001f, 20.0f, 0.001f, 0.37f, 0.2f);
    // Hold may be exactly 0, which is its default, while attack and release start at 0.001.
    p.addFloat (ids::DSLOPE1_ENV1_HOLD, names::DSLOPE1_ENV1_HOLD, 0.0f, 20.0f, 0.001f, 0.37f, 0.0f);
    p.addFloat (ids::DSLOPE1_ENV1_RELEASE, names::DSLOPE1_ENV1_RELEASE, 0.001f, 20.0f, 0.001f, 0.37f, 0.5f);
    p.addFloat (ids::DSLOPE1_ENV1_LEVEL, names::DSLOPE1_ENV1_LEVEL, -1.0f, 1.0f, 0.01f, 1.0f, 1.0f);
    p.addFloat (ids::DSLOPE1_ENV1_CURVE, names::DSLOPE1_ENV1_CURVE, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f);
    p.addBool (ids::DSLOPE1_ENV1_LOOP, names::DSLOPE1_ENV1_LOOP, false);
    p.addBool (ids::DSLOPE1_ENV1_MODE, names::DSLOPE1_ENV1_MODE, false);
    // The second slope repeats the first one's settings, apart from the default beat division
    // further down.
    p.addFloat (ids::DSLOPE1_ENV2_ATTACK, names::DSLOPE1_ENV2_ATTACK, 0.001f, 20.0f, 0.001f, 0.37f, 0.2f);
    p.addFloat (ids::DSLOPE1_ENV2_HOLD, names::DSLOPE1_ENV2_HOLD, 0.0f, 20.0f, 0.001f, 0.37f, 0.0f);
    p.addFloat (ids::DSLOPE1_ENV2_RELEASE, names::DSLOPE1_ENV2_RELEASE, 0.001f, 20.0f, 0.001f, 0.37f, 0.5f);
    p.addFloat (ids::DSLOPE1_ENV2_LEVEL, names::DSLOPE1_ENV2_LEVEL, -1.0f, 1.0f, 0.01f, 1.0f, 1.0f);
    p.addFloat (ids::DSLOPE1_ENV2_CURVE, names::DSLOPE1_ENV2_CURVE, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f);
    p.addBool (ids::DSLOPE1_ENV2_LOOP, names::DSLOPE1_ENV2_LOOP, false);
    p.addBool (ids::DSLOPE1_ENV2_MODE, names::DSLOPE1_ENV2_MODE, false);
    p.addBool (ids::DSLOPE1_ENV1_TEMPO_SYNC, names::DSLOPE1_ENV1_TEMPO_SYNC, false);
    p.addChoice (ids::DSLOPE1_ENV1_BEAT_DIVISION, names::DSLOPE1_ENV1_BEAT_DIVISION,
                 choices::withoutPlaceholder (choices::beatDivisions), 6);
    p.addChoice (ids::DSLOPE1_ENV1_SYNC_MODE, names::DSLOPE1_ENV1_SYNC_MODE,
                 choices::withoutPlaceholder (choices::syncModes), 0);
    p.addBool (ids::DSLOPE1_ENV2_TEMPO_SYNC, names::DSLOPE1_ENV2_TEMPO_SYNC, false);
    // The default is one entry further in the same list than the first slope's 6, so the two
    // differ as soon as both are synced.
    p.addChoice (ids::DSLOPE1_ENV2_BEAT_DIVISION, names::DSLOPE1_ENV2_BEAT_DIVISION,
                 choices::withoutPlaceholder (choices::beatDivisions), 7);
    p.addChoice (ids::DSLOPE1_ENV2_SYNC_MODE, names::DSLOPE1_ENV2_SYNC_MODE,
                 choices::withoutPlaceholder (choices::syncModes), 0);
    p.addBool (ids::DSLOPE1_QUADRATURE, names::DSLOPE1_QUADRATURE, false);
    // On by default for both slopes, whereas the keyboard switches of the LFOs start off.
    p.addBool (ids::DSLOPE1_ENV1_KEYBOARD_ENABLED, names::DSLOPE1_ENV1_KEYBOARD_ENABLED, true);
    p.addBool (ids::DSLOPE1_ENV2_KEYBOARD_ENABLED, names::DSLOPE1_ENV2_KEYBOARD_ENABLED, true);
    p.addBool (ids::DSLOPE1_ENV1_RETRIG_TRIGGER, names::DSLOPE1_ENV1_RETRIG_TRIGGER, false);
    p.addBool (ids::DSLOPE1_ENV2_RETRIG_TRIGGER, names::DSLOPE1_ENV2_RETRIG_TRIGGER, false);
    p.addBool (ids::DSLOPE1_RETRIG_ALL_TRIGGER, names::DSLOPE1_RETRIG_ALL_TRIGGER, false);

    // Octave switch, one for all voices
    p.addFloat (ids::VOICE_OCTAVE_SWITCH_, names::VOICE_OCTAVE_SWITCH_, -2.0f, 2.0f, 1.0f, 1.0f, 0.0f);

    // Has to come last: a parameter added to the list after this call would not be in the returned
    // layout.
    return p.toLayout();
}
} // namespace zyo
