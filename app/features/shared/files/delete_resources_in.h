#pragma once

#include <qcoro/qcorotask.h>

class QVResource;
class Repositories;

// The database part of deleting attachments, run inside the caller's transaction.
class DeleteResourcesIn
{
public:
    // Unlinks the attachment from every owner (each marked changed for sync) and saves it as
    // deleted with the server-corrected now, unsynchronised.
    static QCoro::Task<> deleteResource(Repositories &tx, QVResource resource);

private:
    DeleteResourcesIn() = delete;
};
