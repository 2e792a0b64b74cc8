/*
 * Helpers for comparing two JSON readers: a strict comparison of values, and a generator of random
 * documents. randomJsonDocument draws values until one is a container and has the framework write
 * it as text; a test can then parse that text with both readers and pass the results to sameVar.
 * The draws come from the caller's juce::Random, so a fixed seed repeats the same documents.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>

namespace zyo::test
{
// Same kind (int, int64, double, bool, string, void, array, object) and same value, objects with
// the same properties in the same order: what "the same result" of two JSON readers means.
inline bool sameVar (const juce::var& a, const juce::var& b)
{
    // Each kind is tested on either side and then required on both. Without that, the conversions
    // of juce::var could make an int 1 equal a double 1.0.
    if (a.isVoid() || b.isVoid())
        return a.isVoid() && b.isVoid();
    if (a.isInt() || b.isInt())
        return a.isInt() && b.isInt() && (int) a == (int) b;
    if (a.isInt64() || b.isInt64())
        return a.isInt64() && b.isInt64() && (juce::int64) a == (juce::int64) b;
    if (a.isDouble() || b.isDouble())
    {
        // Comparing the bytes tells -0.0 from 0.0, which == would not.
        const auto x = (double) a, y = (double) b;
        return a.isDouble() && b.isDouble() && std::memcmp (&x, &y, sizeof (x)) == 0;
    }
    if (a.isBool() || b.isBool())
        return a.isBool() && b.isBool() && (bool) a == (bool) b;
    if (a.isString() || b.isString())
        return a.isString() && b.isString() && a.toString() == b.toString();

    if (a.isArray() || b.isArray())
    {
        if (! a.isArray() || ! b.isArray() || a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i)
            if (! sameVar (a[i], b[i]))
                return false;
        return true;
    }

    // Null for a value that is not an object, so kinds not handled above compare as different.
    auto* x = a.getDynamicObject();
    auto* y = b.getDynamicObject();
    if (x == nullptr || y == nullptr)
        return false;

    const auto& px = x->getProperties();
    const auto& py = y->getProperties();
    if (px.size() != py.size())
        return false;
    // Compared position by position: a then b differs from b then a, even with equal values.
    for (int i = 0; i < px.size(); ++i)
        if (px.getName (i) != py.getName (i) || ! sameVar (*px.getVarPointerAt (i), *py.getVarPointerAt (i)))
            return false;
    return true;
}

inline juce::String randomJsonString (juce::Random& r)
{
    // Holds characters that need escaping, brackets that could mislead a reader, and characters of
    // one to four bytes in UTF-8.
    static const juce::juce_wchar pool[] = { 'a', 'Z', '0', ' ', '"', '\'', '\\', '/', '[', ']', '{', '}', ',', ':', '-',
                                             '\n', '\t', 0x01, 0x7f, 0xe9, 0x3a9, 0x6771, 0xfffd, 0x1f3b9 };
    juce::String text;
    // Gives 0 to 11 characters, so empty strings occur too.
    for (int i = r.nextInt (12); --i >= 0;)
        text += juce::String::charToString (pool[r.nextInt ((int) (sizeof (pool) / sizeof (pool[0])))]);
    return text;
}

// A value of every kind the framework's reader makes, nested up to maxDepth containers.
inline juce::var randomJsonValue (juce::Random& r, int depth, int maxDepth)
{
    // At maxDepth only 0 to 6 can be drawn, which are the plain kinds, so the recursion ends. With
    // maxDepth 6, containers sit at depths 0 to 5.
    switch (r.nextInt (depth >= maxDepth ? 7 : 9))
    {
        case 0: return {};
        case 1: return r.nextInt();
        case 2: return r.nextInt64();
        case 3: return r.nextInt (2000) - 1000;
        case 4: return r.nextBool();
        case 5: return (r.nextDouble() - 0.5) * std::pow (10.0, r.nextInt (60) - 30);
        case 6: return randomJsonString (r);

        case 7:
        {
            juce::Array<juce::var> items;
            for (int i = r.nextInt (5); --i >= 0;)
                items.add (randomJsonValue (r, depth + 1, maxDepth));
            return items;
        }

        default:
        {
            auto* object = new juce::DynamicObject();
            static const char* const names[] = { "a", "bankName", "modes", "x-y", "_", "k1", "name", "coeffs" };
            // A name may be drawn twice; the later value then replaces the earlier one, leaving
            // fewer properties than rounds.
            for (int i = r.nextInt (5); --i >= 0;)
                object->setProperty (names[r.nextInt (8)], randomJsonValue (r, depth + 1, maxDepth));
            return juce::var (object);
        }
    }
}

// A document the framework's writer makes: an object or an array at the top.
inline juce::String randomJsonDocument (juce::Random& r, int maxDepth)
{
    juce::var top;
    // maxDepth must be at least 1: with 0 no container can be drawn and this loop would not end.
    while (! top.isArray() && ! top.isObject())
        top = randomJsonValue (r, 0, maxDepth);
    return juce::JSON::toString (top, r.nextBool());
}
} // namespace zyo::test
