#pragma once

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <memory>

class QVObject;
struct TimingSpan;
class TimingRepository;

// The timings of an object together with those of everything below it.
class TimingsHelper
{
public:
    explicit TimingsHelper(std::shared_ptr<TimingRepository> timings);

    // The active timings of the object and its descendants, each once: a folder's sub-folders,
    // projects and their tasks; a project's tasks; a context's sub-contexts and the projects and
    // tasks that carry one of them. A loop in the parent links ends. Only what totals need.
    QCoro::Task<QList<TimingSpan>> getTimingsRecursiveFor(const QVObject &object) const;

private:
    std::shared_ptr<TimingRepository> m_timings;
};
