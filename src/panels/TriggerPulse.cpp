/*
 * Keeps one entry in pending for every press whose 0 is still owed, and settles it through
 * release(), called from the delayed callback or from the destructor.
 */
#include "panels/TriggerPulse.h"

namespace zyo
{
TriggerPulse::~TriggerPulse()
{
    // Ends because release() removes the entry it is given.
    while (! pending.isEmpty())
        release (pending.getFirst());
}

void TriggerPulse::press (juce::RangedAudioParameter* parameter)
{
    if (parameter == nullptr)
        return;

    parameter->setValueNotifyingHost (1.0f);
    pending.add (parameter);

    // The callback may run after this object is gone; the weak reference then reads null and
    // nothing is touched.
    juce::WeakReference<TriggerPulse> self (this);
    juce::Timer::callAfterDelay (kReleaseDelayMs, [self, parameter]
                                 {
                                     if (self != nullptr)
                                         self->release (parameter);
                                 });
}

void TriggerPulse::release (juce::RangedAudioParameter* parameter)
{
    const auto index = pending.indexOf (parameter);
    if (index < 0)
        return;

    pending.remove (index);
    parameter->setValueNotifyingHost (0.0f);
}
} // namespace zyo
