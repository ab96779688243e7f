/*
 * Connects a date picker to the command that stores the pick. provide() wraps the picker's view in
 * a scope widget, and views inside call of() to climb the parent chain to that scope and reach the
 * holder. An event sent to the holder becomes one ChangeObjectDateUseCase call, and no state is
 * emitted.
 */
#include "features/lists/common/qv_dates_row_bloc.h"

#include "core/domain/usecases/objects/change_object_date_use_case.h"

#include <QtCore/QPointer>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

namespace {

// Provides a holder to the views inside it.
class DatesRowBlocScope final : public QWidget
{
public:
    DatesRowBlocScope(QVDatesRowBloc *bloc, QWidget *child)
        : m_bloc(bloc)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
        // Focus given to the wrapper goes to the wrapped view, so the extra layer doesn't swallow
        // it.
        setFocusProxy(child);
    }

    QVDatesRowBloc *bloc() const { return m_bloc; }

private:
    // Turns null when the holder is destroyed before the view, in which case of() returns null
    // rather than a dangling pointer.
    QPointer<QVDatesRowBloc> m_bloc;
};

} // namespace

QString QVDatesRowEvent::toString() const
{
    const QString value = newDateTime ? newDateTime->toString(Qt::ISODate) : QStringLiteral("null");
    const QString name = kind == Kind::startDateChanged ? QStringLiteral("startDateChanged")
                                                        : QStringLiteral("endDateChanged");
    return QStringLiteral("QVDatesRowEvent.%1(newDateTime: %2)").arg(name, value);
}

QVDatesRowBloc::QVDatesRowBloc(QVObjectType objectType_, QString objectUuid_, DatesRowDependencies services,
                               QObject *parent)
    : Bloc(QVDatesRowState {}, parent)
    , objectType(objectType_)
    , objectUuid(std::move(objectUuid_))
    , m_services(std::move(services))
{ }

// Starts at the widget itself, and the nearest scope wins. The scope class has no Q_OBJECT macro,
// so it is recognised by dynamic_cast; qobject_cast requires the macro.
QVDatesRowBloc *QVDatesRowBloc::of(const QWidget *widget)
{
    for (const QWidget *current = widget; current; current = current->parentWidget()) {
        if (const auto *scope = dynamic_cast<const DatesRowBlocScope *>(current))
            return scope->bloc();
    }
    return nullptr;
}

QWidget *QVDatesRowBloc::provide(QVDatesRowBloc *bloc, QWidget *child)
{
    return new DatesRowBlocScope(bloc, child);
}

QCoro::Task<> QVDatesRowBloc::onEvent(QVDatesRowEvent event)
{
    const QVDateType side =
        event.kind == QVDatesRowEvent::Kind::startDateChanged ? QVDateType::start : QVDateType::end;
    // The command holds copies of everything, so the holder may close with the picker meanwhile.
    return ChangeObjectDateUseCase(m_services.commands, m_services.settings, side, event.newDateTime,
                                   objectType, objectUuid, false)
        .call();
}
