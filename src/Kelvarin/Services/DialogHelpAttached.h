#pragma once
// What `DialogHelp.` gives a QML item: the user-manual section of a dialog view (set on the
// view's root), and, for the help button of the dialog box, whether some view names a section
// and opening the manual there. UI thread.

#include <QObject>
#include <QString>

namespace Kelvarin::Services {

class DialogHelpAttached : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString section READ Section WRITE SetSection NOTIFY sectionChanged)

public:
    explicit DialogHelpAttached(QObject* parent) : QObject(parent) {}

    // None until set; an empty section is still a section.
    bool HasSection() const { return m_hasSection; }
    const QString& Section() const { return m_section; }
    void SetSection(const QString& section);

    // Whether the element names a section; the help button shows only then.
    Q_INVOKABLE bool hasSection(QObject* element) const;
    // Opens the user manual at the element's section; nothing when it names none.
    Q_INVOKABLE void open(QObject* element) const;

signals:
    void sectionChanged();

private:
    QString m_section;
    bool m_hasSection = false;
};

} // namespace Kelvarin::Services
