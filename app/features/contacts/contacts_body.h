#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class SettingsItemField;

// The contacts: the program's name and version, a bug report by e-mail, the maker's site, the
// messenger channel (Russian interface only) and the messenger bot. A row whose address is not
// configured is left out.
class ContactsBody : public QWidget
{
    Q_OBJECT

public:
    struct Dependencies
    {
        std::function<QString()> version;
        // A configured address by its key; empty when not configured.
        std::function<QString(QString)> address;
    };

    explicit ContactsBody(Dependencies services, QWidget *parent = nullptr);

    QList<SettingsItemField *> rows() const { return m_rows; }
    // The bug report's address: "mailto:" + the support address + "?subject=" + the encoded subject.
    QString bugReportLink() const;

private:
    void reportBug();

    Dependencies m_services;
    QList<SettingsItemField *> m_rows;
};
