#pragma once

#include <QtCore/QString>

#include <optional>

// The answer styles of the assistant. The position is what the settings store.
enum class AiPersonality { geek, american, dude };

// What a question is sent with for one personality.
struct AiPersonalityParameters
{
    int maxTokens = 0;
    double temperature = 0;
    double topP = 0;
};

namespace AiPersonalities {
inline constexpr int count = 3;

int indexOf(AiPersonality personality);
// The personality at a stored index; none outside 0 to 2.
std::optional<AiPersonality> fromIndex(int index);
// The personality at a stored index, `geek` for anything unknown.
AiPersonality fromIndexOrGeek(int index);
// "AiPersonality." + the value name.
QString toString(AiPersonality personality);
QString titleKey(AiPersonality personality);
QString descriptionKey(AiPersonality personality);
// The fixed system prompt of the personality at `index`; none outside 0 to 2.
std::optional<QString> systemPrompt(int index);
AiPersonalityParameters parameters(AiPersonality personality);
} // namespace AiPersonalities
