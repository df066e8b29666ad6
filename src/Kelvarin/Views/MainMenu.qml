pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kelvarin
import Kelvarin.ViewModel
import MessageBox.Views

// The main menu of the title bar: File, Project, Tools and Help over the main view model's
// commands. Captions follow the language at once; "_" in a caption marks its access key. The
// whole menu, clicks, access keys and hot keys alike, is dead while a message box shows.
MenuBar {
    id: mainMenu

    required property MainViewModel viewModel
    // Full project paths, most recent first.
    property list<string> recentProjects: []
    readonly property bool hasRecentProjects: mainMenu.recentProjects.length > 0
    // The view model's open-recent command, taking the path.
    property DelegateCommand openRecentProjectCommand: null

    // Qt 6.4's menu bar stays in its menu mode when a menu closes while the pointer rests on
    // the menu's title (Escape does that): the title stays lit, hovering another title opens
    // its menu and the next click on a title closes it again. A title that is not hovered
    // when its menu hides ends that mode, as every other way of closing does; hiding the title
    // for an instant clears its hover, and the pointer's next move hovers it again.
    function releaseTitleOf(menu: Menu) {
        for (let index = 0; index < mainMenu.count; ++index) {
            const title = mainMenu.itemAt(index) as MenuBarItem
            if (title && title.menu === menu && title.hovered) {
                title.visible = false
                title.visible = true
            }
        }
    }

    // Qt Quick's menus keep a fixed width; these widen to their widest item.
    component FittingMenu: Menu {
        id: fittingMenu

        // Runs before the menu bar's own handling of the hide.
        onAboutToHide: mainMenu.releaseTitleOf(fittingMenu)

        width: {
            let widest = 0
            for (let index = 0; index < fittingMenu.count; ++index) {
                const item = fittingMenu.itemAt(index)
                if (item)
                    widest = Math.max(widest, item.implicitWidth)
            }
            return Math.max(fittingMenu.implicitWidth, widest + fittingMenu.leftPadding + fittingMenu.rightPadding)
        }
    }

    objectName: "MainMenu"
    enabled: !MessageBoxViewer.isVisible

    // The keys belong to whatever held the focus before a menu opened: a title takes the focus
    // only through Tab, and a menu closed by a second click on its title, which forces the
    // focus onto that title, hands it back. Otherwise Space, the playback key, would open the
    // menu again. Access keys and the menus' own keys need no focus on the title.
    property Item focusBeforeMenus: null

    function isInBar(item: Item): bool {
        for (let ancestor = item; ancestor; ancestor = ancestor.parent) {
            if (ancestor === mainMenu)
                return true
        }
        return false
    }

    function rememberFocus() {
        if (!mainMenu.focusBeforeMenus)
            mainMenu.focusBeforeMenus = mainMenu.Window.activeFocusItem
    }

    // Runs once the bar has finished closing; a dialog an item opened keeps its focus.
    function returnFocus() {
        for (let index = 0; index < mainMenu.count; ++index) {
            if (mainMenu.menuAt(index).visible)
                return
        }
        const window = mainMenu.Window.window
        const focused = window ? window.activeFocusItem : null
        const earlier = mainMenu.focusBeforeMenus
        mainMenu.focusBeforeMenus = null
        const lost = !focused || focused === window.contentItem || mainMenu.isInBar(focused)
        if (lost && earlier && earlier !== focused && earlier.visible && earlier.enabled)
            earlier.forceActiveFocus()
    }

    Timer {
        id: focusReturn

        interval: 0
        onTriggered: mainMenu.returnFocus()
    }

    focusPolicy: Qt.NoFocus
    delegate: MenuBarItem {
        id: title

        focusPolicy: Qt.TabFocus

        Connections {
            target: title.menu
            function onAboutToShow() {
                mainMenu.rememberFocus()
            }
            function onClosed() {
                focusReturn.restart()
            }
        }
    }

    // Qt Quick's menu items register no shortcut of their own; these four are the only hot keys
    // of the menu, the other shown gestures act through the main view's key bindings.
    Shortcut {
        sequence: "Ctrl+N"
        enabled: mainMenu.enabled && newProjectItem.enabled
        onActivated: newProjectItem.run()
    }
    Shortcut {
        sequence: "Ctrl+O"
        enabled: mainMenu.enabled && openProjectItem.enabled
        onActivated: openProjectItem.run()
    }
    Shortcut {
        sequence: "Ctrl+S"
        enabled: mainMenu.enabled && saveItem.enabled
        onActivated: saveItem.run()
    }
    Shortcut {
        sequence: "Ctrl+Shift+S"
        enabled: mainMenu.enabled && saveAsItem.enabled
        onActivated: saveAsItem.run()
    }

    FittingMenu {
        objectName: "MenuItemFile"
        title: Strings.mnemonic(qsTrId("LangRes_Menu_File"))

        MainMenuItem {
            id: newProjectItem
            objectName: "LangRes_Menu_NewProject"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_NewProject"))
            command: mainMenu.viewModel ? mainMenu.viewModel.newProjectCommand : null
            gesture: "Ctrl+N"
        }
        MainMenuItem {
            id: openProjectItem
            objectName: "LangRes_Menu_OpenProject"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_OpenProject"))
            command: mainMenu.viewModel ? mainMenu.viewModel.openProjectCommand : null
            gesture: "Ctrl+O"
        }
        FittingMenu {
            id: recentMenu
            objectName: "MenuItemRecent"
            title: Strings.mnemonic(qsTrId("LangRes_Menu_RecentProjects"))
            enabled: mainMenu.hasRecentProjects

            Instantiator {
                model: mainMenu.recentProjects
                delegate: MainMenuItem {
                    required property string modelData

                    objectName: "RecentProject"
                    text: ValueConverters.recentProjectHeader(modelData)
                    command: mainMenu.openRecentProjectCommand
                    commandParameter: modelData
                    ToolTip.text: modelData
                    ToolTip.visible: hovered
                    ToolTip.delay: Application.styleHints.mousePressAndHoldInterval
                }
                onObjectAdded: (index, object) => recentMenu.insertItem(index, object as MenuItem)
                onObjectRemoved: (index, object) => recentMenu.removeItem(object as MenuItem)
            }
        }
        MainMenuItem {
            objectName: "LangRes_Menu_ClearRecent"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_ClearRecent"))
            command: mainMenu.viewModel ? mainMenu.viewModel.clearRecentProjectsCommand : null
            visible: mainMenu.hasRecentProjects
            height: visible ? implicitHeight : 0
        }
        MainMenuItem {
            id: saveItem
            objectName: "LangRes_Menu_Save"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_Save"))
            command: mainMenu.viewModel ? mainMenu.viewModel.saveCommand : null
            gesture: "Ctrl+S"
        }
        MainMenuItem {
            id: saveAsItem
            objectName: "LangRes_Menu_SaveAs"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_SaveAs"))
            command: mainMenu.viewModel ? mainMenu.viewModel.saveAsCommand : null
            gesture: "Ctrl+Shift+S"
        }
        MenuSeparator {}
        MainMenuItem {
            objectName: "LangRes_Menu_ImportCsv"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_ImportCsv"))
            command: mainMenu.viewModel ? mainMenu.viewModel.importCsvCommand : null
        }
        MainMenuItem {
            objectName: "LangRes_Menu_ImportIoScript"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_ImportIoScript"))
            command: mainMenu.viewModel ? mainMenu.viewModel.importIoScriptCommand : null
        }
        MainMenuItem {
            objectName: "LangRes_Menu_ExportCsv"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_ExportCsv"))
            command: mainMenu.viewModel ? mainMenu.viewModel.exportToCsvCommand : null
        }
        MainMenuItem {
            objectName: "LangRes_Menu_ExportQzv"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_ExportQzv"))
            command: mainMenu.viewModel ? mainMenu.viewModel.exportToOrvanePoseCommand : null
        }
        MenuSeparator {}
        MainMenuItem {
            objectName: "LangRes_Menu_Exit"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_Exit"))
            command: mainMenu.viewModel ? mainMenu.viewModel.exitCommand : null
        }
    }

    FittingMenu {
        objectName: "MenuItemProject"
        title: Strings.mnemonic(qsTrId("LangRes_Menu_Project"))

        MainMenuItem {
            objectName: "LangRes_Menu_ProjectProperties"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_ProjectProperties"))
            command: mainMenu.viewModel ? mainMenu.viewModel.projectPropertyCommand : null
        }
        MainMenuItem {
            objectName: "LangRes_Menu_MarkList"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_MarkList"))
            command: mainMenu.viewModel ? mainMenu.viewModel.markListCommand : null
        }
        MainMenuItem {
            objectName: "LangRes_Menu_PrevMark"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_PrevMark"))
            command: mainMenu.viewModel ? mainMenu.viewModel.gotoPreviousMarkCommand : null
            gesture: "["
        }
        MainMenuItem {
            objectName: "LangRes_Menu_NextMark"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_NextMark"))
            command: mainMenu.viewModel ? mainMenu.viewModel.gotoNextMarkCommand : null
            gesture: "]"
        }
        MenuSeparator {}
        MainMenuItem {
            objectName: "LangRes_Menu_LoopStart"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_LoopStart"))
            command: mainMenu.viewModel ? mainMenu.viewModel.setLoopStartCommand : null
            gesture: "I"
        }
        MainMenuItem {
            objectName: "LangRes_Menu_LoopEnd"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_LoopEnd"))
            command: mainMenu.viewModel ? mainMenu.viewModel.setLoopEndCommand : null
            gesture: "O"
        }
        MainMenuItem {
            objectName: "LangRes_Menu_LoopClear"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_LoopClear"))
            command: mainMenu.viewModel ? mainMenu.viewModel.clearLoopCommand : null
            gesture: "Shift+O"
        }
    }

    FittingMenu {
        objectName: "MenuItemTools"
        title: Strings.mnemonic(qsTrId("LangRes_Menu_Tools"))

        MainMenuItem {
            objectName: "LangRes_Menu_KinematicCheck"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_KinematicCheck"))
            checkable: true
            // A setting of the view model rather than a command.
            enabled: mainMenu.viewModel !== null
            isChecked: mainMenu.viewModel !== null && mainMenu.viewModel.isKinematicLimitCheckEnabled
            onTriggered: mainMenu.viewModel.isKinematicLimitCheckEnabled = !mainMenu.viewModel.isKinematicLimitCheckEnabled
        }
        MainMenuItem {
            objectName: "LangRes_Menu_FixKinematicWarnings"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_FixKinematicWarnings"))
            command: mainMenu.viewModel ? mainMenu.viewModel.fixKinematicWarningsCommand : null
        }
        MenuSeparator {}
        FittingMenu {
            objectName: "MenuItemLanguage"
            title: Strings.mnemonic(qsTrId("LangRes_Menu_Language"))

            MainMenuItem {
                objectName: "LangRes_Menu_LangAuto"
                text: Strings.mnemonic(qsTrId("LangRes_Menu_LangAuto"))
                command: mainMenu.viewModel ? mainMenu.viewModel.setLanguageCommand : null
                isChecked: mainMenu.viewModel !== null && mainMenu.viewModel.isLangAuto
                checkable: true
                commandParameter: "auto"
            }
            MainMenuItem {
                objectName: "LangRes_Menu_LangEn"
                text: Strings.mnemonic(qsTrId("LangRes_Menu_LangEn"))
                command: mainMenu.viewModel ? mainMenu.viewModel.setLanguageCommand : null
                isChecked: mainMenu.viewModel !== null && mainMenu.viewModel.isLangEn
                checkable: true
                commandParameter: "en"
            }
            MainMenuItem {
                objectName: "LangRes_Menu_LangZhCN"
                text: Strings.mnemonic(qsTrId("LangRes_Menu_LangZhCN"))
                command: mainMenu.viewModel ? mainMenu.viewModel.setLanguageCommand : null
                isChecked: mainMenu.viewModel !== null && mainMenu.viewModel.isLangZhCN
                checkable: true
                commandParameter: "zh-CN"
            }
        }
    }

    FittingMenu {
        objectName: "MenuItemHelp"
        title: Strings.mnemonic(qsTrId("LangRes_Menu_Help"))

        MainMenuItem {
            objectName: "LangRes_Menu_UserManual"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_UserManual"))
            command: mainMenu.viewModel ? mainMenu.viewModel.showUserManualCommand : null
        }
        MainMenuItem {
            objectName: "LangRes_Menu_Website"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_Website"))
            command: mainMenu.viewModel ? mainMenu.viewModel.openWebsiteCommand : null
        }
        MenuSeparator {}
        MainMenuItem {
            objectName: "LangRes_Menu_Log"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_Log"))
            command: mainMenu.viewModel ? mainMenu.viewModel.showLogCommand : null
        }
        MenuSeparator {}
        MainMenuItem {
            objectName: "LangRes_Menu_About"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_About"))
            command: mainMenu.viewModel ? mainMenu.viewModel.aboutCommand : null
        }
        MenuSeparator {
            objectName: "ScreenshotSeparator"
            visible: mainMenu.viewModel !== null && mainMenu.viewModel.isScreenshotToolEnabled
            height: visible ? implicitHeight : 0
        }
        MainMenuItem {
            objectName: "LangRes_Menu_GenerateScreenshots"
            text: Strings.mnemonic(qsTrId("LangRes_Menu_GenerateScreenshots"))
            command: mainMenu.viewModel ? mainMenu.viewModel.generateScreenshotsCommand : null
            visible: mainMenu.viewModel !== null && mainMenu.viewModel.isScreenshotToolEnabled
            height: visible ? implicitHeight : 0
        }
    }
}
