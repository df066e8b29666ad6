import QtQuick
import QtQuick.Controls
import Kelvarin
import Kelvarin.ViewModel

// The program's one window: a title row (the main menu; the title with the unsaved-changes
// mark; the version and the theme toggle) above the region of the main view, and the window's
// toasts over everything. Closing is guarded by the application, which asks about unsaved
// changes first.
ApplicationWindow {
    id: thisMainWindow

    // Set by the application once the shell exists.
    property MainViewModel viewModel: null
    // The title row's two parts; the desktop's title of the window is the same text.
    readonly property string projectTitle: ValueConverters.mainTitle(thisMainWindow.viewModel ? thisMainWindow.viewModel.title : undefined)
    readonly property bool unsavedMarkShown: thisMainWindow.viewModel ? thisMainWindow.viewModel.anyChange : false

    objectName: "ThisMainWindow"
    width: Theme.windowWidth
    height: Theme.windowHeight
    // Centred on its screen at start.
    x: (Screen.desktopAvailableWidth - width) / 2
    y: (Screen.desktopAvailableHeight - height) / 2
    visible: false
    color: Theme.windowBackground
    // The colours every control and popup of the window takes. Text colours are given per
    // group: one set for all groups at once could be bound after the disabled one and
    // overwrite it.
    palette {
        window: Theme.paletteWindow
        base: Theme.paletteBase
        alternateBase: Theme.paletteAlternateBase
        button: Theme.paletteButton
        brightText: Theme.paletteHighlightedText
        highlight: Theme.paletteHighlight
        highlightedText: Theme.paletteHighlightedText
        light: Theme.paletteLight
        midlight: Theme.paletteMidlight
        mid: Theme.paletteMid
        dark: Theme.paletteDark
        shadow: Theme.paletteShadow
        toolTipBase: Theme.paletteToolTipBase
        toolTipText: Theme.paletteText
        placeholderText: Theme.palettePlaceholderText
        link: Theme.linkColor

        active {
            windowText: Theme.paletteText
            text: Theme.paletteText
            buttonText: Theme.paletteText
        }
        inactive {
            windowText: Theme.paletteText
            text: Theme.paletteText
            buttonText: Theme.paletteText
        }
        disabled {
            windowText: Theme.paletteDisabledText
            text: Theme.paletteDisabledText
            buttonText: Theme.paletteDisabledText
        }
    }
    title: thisMainWindow.projectTitle + (thisMainWindow.unsavedMarkShown ? "*" : "")

    // Centred on its screen at start, and free to move afterwards.
    Component.onCompleted: {
        thisMainWindow.x = (Screen.desktopAvailableWidth - thisMainWindow.width) / 2
        thisMainWindow.y = (Screen.desktopAvailableHeight - thisMainWindow.height) / 2
    }

    Rectangle {
        objectName: "TitleBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Theme.titleBarHeight
        color: Theme.titleBarBackground

        MainMenu {
            anchors.left: parent.left
            anchors.leftMargin: Theme.titleBarSlotMargin
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            viewModel: thisMainWindow.viewModel
            recentProjects: thisMainWindow.viewModel ? thisMainWindow.viewModel.recentProjects : []
            openRecentProjectCommand: thisMainWindow.viewModel ? thisMainWindow.viewModel.openRecentProjectCommand : null
            background: null
        }

        Row {
            objectName: "TitleArea"
            anchors.centerIn: parent
            enabled: false

            Label {
                objectName: "TitleText"
                anchors.verticalCenter: parent.verticalCenter
                text: thisMainWindow.projectTitle
                color: Theme.foreground
            }
            Label {
                objectName: "UnsavedMark"
                anchors.verticalCenter: parent.verticalCenter
                text: "*"
                color: Theme.foreground
                visible: thisMainWindow.unsavedMarkShown
            }
        }

        Row {
            objectName: "VersionAndThemeArea"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom

            Label {
                objectName: "TextBlockVersion"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: Theme.titleBarSlotMargin
                rightPadding: Theme.titleBarSlotMargin
                text: "Ver:" + ProgramVersion.shortVersion
                color: Theme.versionForeground
            }
            ThemeToggleButton {
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    RegionHost {
        objectName: "MainViewRegion"
        regionName: "MainViewRegion"
        anchors.fill: parent
        anchors.topMargin: Theme.titleBarHeight
    }

    ToastHost {
        objectName: "WindowToastHost"
        anchors.fill: parent
        maxItems: Theme.maxToasts
    }
}
