#pragma once

#include "core/presentation/widgets/lists/linked_object_info.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class AppBloc;
class LinkedObjectItem;
class QVTooltipController;

// The chips under a row: an optional leading view (the checklist badge), the parent chip and one
// chip per context, wrapped over as many lines as needed. The parent chip carries the one-time
// hint that explains the double tap.
class DesktopLinkedObjects : public QWidget
{
    Q_OBJECT

public:
    struct Fields
    {
        std::optional<LinkedObjectInfo> parentInfo;
        QList<LinkedObjectInfo> contextInfoList;
        bool grayed = false;
        bool showHint = false;
        // Open and close the hint as the app-wide hint flag changes.
        bool followsHintFlag = false;
        bool hideParent = false;
        std::function<QWidget *()> leadingBuilder;
        // Where closing the hint is reported and whose flag the hint follows; without it the hint
        // closes only for this row.
        AppBloc *appBloc = nullptr;
    };

    explicit DesktopLinkedObjects(Fields fields, QWidget *parent = nullptr);

    QList<LinkedObjectItem *> chips() const { return m_chips; }
    QVTooltipController *hintController() const { return m_hint; }

private:
    static void hintClosed(QPointer<AppBloc> appBloc, bool dontShowAgain);

    Fields m_fields;
    QList<LinkedObjectItem *> m_chips;
    QVTooltipController *m_hint = nullptr;
    bool m_hintShown = false;
    QPointer<AppBloc> m_appBloc;
};
