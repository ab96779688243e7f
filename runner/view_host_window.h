#pragma once

#include <QtCore/QByteArrayList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class AppLibrary;

// What the program hands to the application: where the library lives and the arguments.
struct EngineProject
{
    QString dataFolder;
    QByteArrayList arguments; // UTF-8, without the program path
};

// The main window: a top-level window whose single content is the application's root view,
// created by the `app` library loaded from the project's data folder.
class ViewHostWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ViewHostWindow(EngineProject project);
    ~ViewHostWindow() override;

    // Loads the application and creates its root view. False when either fails.
    bool create(const QString &title, const QPoint &origin, const QSize &size);

    QWidget *content() const { return m_content; }

private:
    void setContent(QWidget *content);

    EngineProject m_project;
    std::unique_ptr<AppLibrary> m_library;
    QPointer<QWidget> m_content;
};
