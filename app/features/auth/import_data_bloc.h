#pragma once

#include "core/presentation/bloc/bloc.h"
#include "features/auth/import_data_use_case.h"
#include "features/auth/submission_status.h"

#include <functional>
#include <memory>
#include <variant>

// The form of the previous-edition account. Its password lives here, and only while the screen
// is open.
struct ImportDataState
{
    QString email;
    bool isEmailNotEmpty = false;
    QString password;
    bool isPasswordNotEmpty = false;
    bool validationFailedOnce = false;
    SubmissionStatus status = SubmissionStatus::initial;
    ImportDataErrorType errorType = ImportDataErrorType::none;

    bool isEmailValid() const;
    bool operator==(const ImportDataState &other) const = default;
};

struct ImportDataEmailChangedEvent
{
    QString email;
};
struct ImportDataPasswordChangedEvent
{
    QString password;
};
struct ImportDataValidationFailedEvent
{ };
struct ImportDataDataSubmittedEvent
{ };
using ImportDataEvent = std::variant<ImportDataEmailChangedEvent, ImportDataPasswordChangedEvent,
                                     ImportDataValidationFailedEvent, ImportDataDataSubmittedEvent>;

// A success stays: the screen stays open and another import can be started from there.
class ImportDataBloc : public Bloc<ImportDataEvent, ImportDataState>
{
public:
    explicit ImportDataBloc(std::function<std::shared_ptr<AccountService>()> service,
                            QObject *parent = nullptr);

protected:
    QCoro::Task<> onEvent(ImportDataEvent event) override;

private:
    std::function<std::shared_ptr<AccountService>()> m_service;
    std::unique_ptr<ImportDataUseCase> m_useCase;
};
