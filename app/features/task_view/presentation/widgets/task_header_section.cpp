#include "features/task_view/presentation/widgets/task_header_section.h"

#include <QtCore/QTextBoundaryFinder>

namespace {

// The title as the card shows it: one longer than the task editor takes (a title received through
// sync) is cut after that many characters and ends in an ellipsis; the stored title stays whole.
QString shownTitle(const QString &title)
{
    const int limit = TaskHeaderSection::kMaxShownTitleLength;
    if (title.size() <= limit)
        return title;
    // Only the start is looked at: the boundaries of a cluster lie within a few code units.
    const QString start = title.left(limit + 64);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, start);
    qsizetype cut = 0;
    for (int characters = 0; characters < limit; ++characters) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0 || next >= start.size())
            break;
        cut = next;
    }
    return start.left(cut) + QChar(0x2026);
}

} // namespace

TaskHeaderSection::TaskHeaderSection(const std::optional<QString> &title, QWidget *parent)
    : LinkedText(
          shownTitle(title.value_or(QString())),
          [] {
              TextStyle style;
              style.size = kTitleSize;
              style.weight = 700;
              return style;
          }(),
          true, parent)
{
    setWordWrap(true);
}
