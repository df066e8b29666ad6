#pragma once
// The application's named colours, brushes and sizes in one table, found by key (the
// resource lookup of CurrentPlatform goes through Find) and bound by the views through the
// Theme singleton. Four keys differ between the light and the dark variant: "BrandColor",
// "CurveCoreBackground", "MarkBarColor" and "MarkBarBackground"; so does the base text colour.
// A brush follows the colour it is made from, so a variant switch recolours both at once.
//
// Qt 6.4 offers no colour-scheme hint, so the System variant reads the lightness of the
// platform palette once, when the object is created at start-up; a later change of the
// desktop's scheme is not followed.
// UI thread only.

#include "KelvarinViewModel/MarkColors.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <string_view>

class QJSEngine;
class QPalette;
class QQmlEngine;

namespace Kelvarin::Themes {

class ThemeResources : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ThemeVariant requestedVariant READ RequestedVariant WRITE SetRequestedVariant NOTIFY variantChanged)
    Q_PROPERTY(bool isDark READ IsDark NOTIFY variantChanged)
    Q_PROPERTY(QColor brandColor READ BrandColor NOTIFY variantChanged)
    Q_PROPERTY(QColor curveCoreBackground READ CurveCoreBackground NOTIFY variantChanged)
    Q_PROPERTY(QColor markBarColor READ MarkBarColor NOTIFY variantChanged)
    Q_PROPERTY(QColor markBarBackground READ MarkBarBackground NOTIFY variantChanged)
    Q_PROPERTY(QColor foreground READ Foreground NOTIFY variantChanged)
    Q_PROPERTY(double menuFlyoutMaxHeight READ MenuFlyoutMaxHeight CONSTANT)

public:
    enum class ThemeVariant { System, Light, Dark };
    Q_ENUM(ThemeVariant)

    // The one instance for the process and for every engine.
    static ThemeResources& Instance();
    static ThemeResources* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    ThemeVariant RequestedVariant() const { return m_requested; }
    void SetRequestedVariant(ThemeVariant variant);
    // Light or Dark: the requested variant, or the system's for System.
    ThemeVariant ActualVariant() const;
    bool IsDark() const { return ActualVariant() == ThemeVariant::Dark; }

    // Whether a palette is a dark one: its window colour is darker than mid-grey.
    static bool IsDarkPalette(const QPalette& palette);

    // The resource of the key in the actual variant: a QColor for colours and brushes, a
    // double for sizes; UnsetValue's marker for a key the table does not hold.
    QVariant Find(const QString& key) const;

    QColor BrandColor() const;
    QColor CurveCoreBackground() const;
    QColor MarkBarColor() const;
    QColor MarkBarBackground() const;
    QColor Foreground() const;
    double MenuFlyoutMaxHeight() const;
    // The brush "Brush" + the colour's name (a MarkColors value); transparent for a number
    // outside the enumeration.
    Q_INVOKABLE QColor markBrush(int color) const;

signals:
    void variantChanged();

private:
    explicit ThemeResources(QObject* parent = nullptr);
    QColor ColorOf(std::string_view key) const;

    ThemeVariant m_requested = ThemeVariant::System;
    bool m_systemIsDark = false;
};

} // namespace Kelvarin::Themes
