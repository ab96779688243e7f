#include "features/task_view/presentation/widgets/task_header_section.h"

TaskHeaderSection::TaskHeaderSection(const std::optional<QString> &title, QWidget *parent)
    : LinkedText(
          title.value_or(QString()),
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
