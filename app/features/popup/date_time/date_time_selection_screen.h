#pragma once

#include "core/presentation/widgets/date_time_pickers.h"
#include "features/popup/date_time/date_time_picker_dependencies.h"

#include <QtWidgets/QWidget>

class DateTimeSelectionBloc;
class DateTimeSelectionBody;

// The picker as shown: its own state holder (closed with the screen), the body, and the frame: a
// dialog card in the middle of the window, or the popup frame under a control.
class DateTimeSelectionScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int width = 350;

    DateTimeSelectionScreen(DateTimePickers::OnSelected onSelected, std::optional<QDateTime> date,
                            DateTimeDialogOptions options, bool isDialog,
                            const DateTimePickerDependencies &services, QWidget *parent = nullptr);
    ~DateTimeSelectionScreen() override;

    DateTimeSelectionBloc *bloc() const { return m_bloc; }
    DateTimeSelectionBody *body() const { return m_body; }
    bool isDialog() const { return m_isDialog; }

private:
    DateTimeSelectionBloc *m_bloc;
    DateTimeSelectionBody *m_body;
    bool m_isDialog;
};
