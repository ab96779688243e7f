#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/qv_resource.h"

#include <QtCore/QList>

#include <optional>

// Where a row of the task editor's attachments tab came from.
enum class AttachmentSource {
    handedOver, // a new file the editor's caller handed over
    stored, // an attachment linked to the task when the editor opened
    added, // a new file added in the editor
    picked, // a stored attachment chosen in the attachment picker
};

// The books of one attachment kind in the task editor: the shown rows, each knowing its source,
// and the stored attachments detached since the editor opened. Rows are removed by identity, so
// every row maps to what it stands for whatever happened before it. `Display` is the row's shown
// value.
template<typename Display> class TaskAttachmentBook
{
public:
    struct Row
    {
        AttachmentSource source = AttachmentSource::added;
        PlatformFileData file; // new files
        std::optional<QVResource> resource; // stored and picked rows
        Display display;
    };

    void append(Row row) { m_rows.append(std::move(row)); }

    // Removes the row at `index`; a stored attachment is unlinked on save. The removed row, none
    // when there is no such row.
    std::optional<Row> detach(int index)
    {
        if (index < 0 || index >= m_rows.size())
            return std::nullopt;
        Row row = m_rows.takeAt(index);
        if (row.source == AttachmentSource::stored)
            m_unlinked.append(*row.resource);
        return row;
    }

    // The picker's deselection: the row of the attachment goes (a stored one is unlinked on save).
    // An attachment without a row is ignored.
    void deselect(const QVResource &resource)
    {
        const int index = rowOf(resource);
        if (index >= 0)
            detach(index);
    }

    // The picker's choice: a new row, unless the attachment is shown already. A stored attachment
    // detached earlier comes back as stored (and is no longer unlinked). Whether a row was added.
    bool pick(const QVResource &resource, Display display)
    {
        if (rowOf(resource) >= 0)
            return false;
        for (int i = 0; i < m_unlinked.size(); ++i) {
            if (sameResource(m_unlinked.at(i), resource)) {
                m_rows.append({ AttachmentSource::stored, {}, m_unlinked.takeAt(i), std::move(display) });
                return true;
            }
        }
        m_rows.append({ AttachmentSource::picked, {}, resource, std::move(display) });
        return true;
    }

    const QList<Row> &rows() const { return m_rows; }
    QList<Display> displays() const
    {
        QList<Display> result;
        result.reserve(m_rows.size());
        for (const Row &row : m_rows)
            result.append(row.display);
        return result;
    }
    // The new files of a source, in row order.
    QList<PlatformFileData> files(AttachmentSource source) const
    {
        QList<PlatformFileData> result;
        for (const Row &row : m_rows) {
            if (row.source == source)
                result.append(row.file);
        }
        return result;
    }
    // The attachments of a source (stored or picked), in row order.
    QList<QVResource> resources(AttachmentSource source) const
    {
        QList<QVResource> result;
        for (const Row &row : m_rows) {
            if (row.source == source && row.resource)
                result.append(*row.resource);
        }
        return result;
    }
    // The files to import on save: those handed over, then those added.
    QList<PlatformFileData> newFiles() const
    {
        return files(AttachmentSource::handedOver) + files(AttachmentSource::added);
    }
    const QList<QVResource> &unlinked() const { return m_unlinked; }

    static bool sameResource(const QVResource &a, const QVResource &b)
    {
        if (a.internalId && b.internalId)
            return *a.internalId == *b.internalId;
        return a.uuid == b.uuid;
    }

private:
    int rowOf(const QVResource &resource) const
    {
        for (int i = 0; i < m_rows.size(); ++i) {
            const std::optional<QVResource> &shown = m_rows.at(i).resource;
            if (shown && sameResource(*shown, resource))
                return i;
        }
        return -1;
    }

    QList<Row> m_rows;
    QList<QVResource> m_unlinked;
};
