#pragma once

#include <QtCore/QString>

// The name of a field of a synchronised object: its key in the object's wire record and its entry in
// the changed-field set that tells the sync engine what to send. A name is a literal that lives as
// long as the program; as a QString it shares the literal's characters.
class FieldName
{
public:
    template<qsizetype size>
    consteval FieldName(
        const char16_t (&text)[size]) // NOLINT(google-explicit-constructor): names are literals
        : m_text(text)
        , m_size(size - 1)
    { }

    constexpr const char16_t *utf16() const { return m_text; }
    constexpr qsizetype size() const { return m_size; }

    QString toString() const { return QString::fromRawData(reinterpret_cast<const QChar *>(m_text), m_size); }
    // NOLINTNEXTLINE(google-explicit-constructor): a name stands where its text does
    operator QString() const { return toString(); }

private:
    const char16_t *m_text;
    qsizetype m_size;
};

// The fields of tasks, projects, folders and contexts, the kinds whose edits record what changed.
// Each name is written here only: the field tables send the fields under these names, and the
// commands that change an object record them.
namespace field_names {

inline constexpr FieldName uuid = u"uuid";
inline constexpr FieldName title = u"title";
inline constexpr FieldName memo = u"memo";
inline constexpr FieldName state = u"state";
inline constexpr FieldName type = u"type";
inline constexpr FieldName contexts = u"contexts";
inline constexpr FieldName status = u"status";
inline constexpr FieldName repetition = u"repetition";
inline constexpr FieldName parent = u"parent";
inline constexpr FieldName creationDate = u"creation_date";
inline constexpr FieldName changedDate = u"changed_date";
inline constexpr FieldName favorite = u"favorite";
inline constexpr FieldName imageId = u"image_id";
inline constexpr FieldName iconId = u"icon_id";
inline constexpr FieldName startDate = u"start_date";
inline constexpr FieldName endDate = u"end_date";
inline constexpr FieldName completionDate = u"completion_date";
// A task's attachments: not a field of its record, the sync engine sends their list apart.
inline constexpr FieldName resources = u"resources";

} // namespace field_names
