#pragma once

#include "features/lists/files/resource_screen_dependencies.h"

#include <QtWidgets/QWidget>

class QLabel;
class QAbstractButton;
class ResourcesBloc;

// The start screen of the attachments: one card with the number and size of the photos and
// videos, audio recordings and other files, each leading to its list, and four buttons that add
// files, an audio note, photos or videos outside every folder.
class DashboardScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minCardWidth = 350;
    static constexpr int maxCardWidth = 447;

    DashboardScreen(ResourcesBloc *bloc, ResourceScreenDependencies services, QWidget *parent = nullptr);

    // The three rows in order (photos and videos, audio recordings, other files).
    QList<QAbstractButton *> rows() const { return m_rows; }
    QString subtitleOf(int row) const;
    // The add buttons in order (file, audio, photo, video).
    QList<QWidget *> addButtons() const { return m_addButtons; }

    // What each add button does (public for the tests).
    void addOfType(PickerFileType type);
    void addAudioNote();

private:
    void render();

    ResourcesBloc *m_bloc;
    ResourceScreenDependencies m_services;
    QList<QAbstractButton *> m_rows;
    QList<QLabel *> m_subtitles;
    QList<QWidget *> m_addButtons;
};
