#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppSettings;
class ListItemInfo;

// Plays the sound of a completion toggle: the completion sound when the object was open before
// the toggle (it is now completed), the reopening sound when it was completed.
class CompletionSoundUsecase
{
public:
    CompletionSoundUsecase() = default;
    // Takes the completed flag of a task or project row; any other row leaves it unset.
    explicit CompletionSoundUsecase(const ListItemInfo &item);

    // Starts the sound without waiting for it, while `settings` turn the action sounds on; fails
    // when `isCompleted` is unset.
    QCoro::Task<> exec(std::shared_ptr<AppSettings> settings) const;

    // The object's completed flag before the toggle.
    std::optional<bool> isCompleted;
};
