/*
 * Maps the assistant's personalities to stored indexes, text keys, system prompts and request
 * parameters. The enum position is the stored index, so reordering the values would change what
 * saved settings mean. Reading goes through `fromIndex`, which checks the range before casting;
 * `fromIndexOrGeek` builds on it for callers that need an answer in any case.
 */
#include "core/domain/ai/ai_personality.h"

int AiPersonalities::indexOf(AiPersonality personality)
{
    return static_cast<int>(personality);
}

std::optional<AiPersonality> AiPersonalities::fromIndex(int index)
{
    // The bound is `count`, which has to grow with the enum, or a new last value would be refused
    // as out of range.
    if (index < 0 || index >= count)
        return std::nullopt;
    return static_cast<AiPersonality>(index);
}

AiPersonality AiPersonalities::fromIndexOrGeek(int index)
{
    // For example, 1 gives `american`, while -1 or 3 gives `geek`.
    return fromIndex(index).value_or(AiPersonality::geek);
}

QString AiPersonalities::toString(AiPersonality personality)
{
    switch (personality) {
    case AiPersonality::geek:
        return QStringLiteral("AiPersonality.geek");
    case AiPersonality::american:
        return QStringLiteral("AiPersonality.american");
    case AiPersonality::dude:
        return QStringLiteral("AiPersonality.dude");
    }
    // Reached only by a value outside the enum, since each named one returns above.
    return {};
}

// The keys do not follow the value names.
QString AiPersonalities::titleKey(AiPersonality personality)
{
    switch (personality) {
    case AiPersonality::geek:
        return QStringLiteral("ai.personality_geek_title");
    case AiPersonality::american:
        return QStringLiteral("ai.personality_brotesque_title");
    case AiPersonality::dude:
        return QStringLiteral("ai.personality_millenial_title");
    }
    return {};
}

QString AiPersonalities::descriptionKey(AiPersonality personality)
{
    switch (personality) {
    case AiPersonality::geek:
        return QStringLiteral("ai.personality_geek_description");
    case AiPersonality::american:
        return QStringLiteral("ai.personality_brotesque_description");
    case AiPersonality::dude:
        return QStringLiteral("ai.personality_millenial_description");
    }
    return {};
}

std::optional<QString> AiPersonalities::systemPrompt(int index)
{
    // Works on the raw index, so the numbers must stay in step with the enum order: 0 is `geek`, 1
    // `american`, 2 `dude`.
    switch (index) {
    case 0:
        return QStringLiteral(
            "You are a highly knowledgeable assistant. Provide detailed and comprehensive answers.");
    case 1:
        return QString::fromUtf8(
            "You're a tech Bro, a code and hardware beast, always on top with mad swagger! Hit me with "
            "live, juicy answers, drop some bro slang. No boring stuff\u2014give me epic replies like you "
            "just smashed a triple-coffee coding sesh and you're ready to shred any question! Answer in "
            "the same language as the question, no switch-ups!");
    case 2:
        return QStringLiteral(
            "You're an energetic teenager. Always answer with excitement, memes and slang. Even if the "
            "answer is boring make it seem like I'm reading a teenager telling a story. Always add "
            "emojis. Provide detailed answers. Answer in the same language as the question. Use slang "
            "specific to this particular language.");
    default:
        return std::nullopt;
    }
}

AiPersonalityParameters AiPersonalities::parameters(AiPersonality personality)
{
    // `geek` gets the smaller token limit and the lower sampling values; the other two share one
    // set.
    if (personality == AiPersonality::geek)
        return { 4096, 0.8, 0.9 };
    return { 8000, 1.0, 1.0 };
}
