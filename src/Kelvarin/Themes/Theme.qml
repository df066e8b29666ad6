pragma Singleton
import QtQuick
import Kelvarin
import Kelvarin.ViewModel

// Colours and sizes of the views, kept in one place. The named resources of the application
// come from ThemeResources and follow its light or dark variant.
QtObject {
    readonly property color brandColor: ThemeResources.brandColor
    readonly property color curveCoreBackground: ThemeResources.curveCoreBackground
    readonly property color markBarColor: ThemeResources.markBarColor
    readonly property color markBarBackground: ThemeResources.markBarBackground
    readonly property color foreground: ThemeResources.foreground
    readonly property real menuFlyoutMaxHeight: ThemeResources.menuFlyoutMaxHeight

    // The brush of a mark colour (MarkColors).
    function markBrush(color: int): color {
        return ThemeResources.markBrush(color)
    }

    readonly property color placeholderForeground: "#FFD3D3D3"
    readonly property int placeholderFontSize: 48
    readonly property int windowWidth: 1440
    readonly property int windowHeight: 900

    // Toasts; the kind lists are indexed by the toast kind (success, warning, error, information).
    readonly property int maxToasts: 3
    readonly property int toastWidth: 360
    readonly property int toastMargin: 16
    readonly property int toastSpacing: 8
    readonly property int toastPadding: 10
    readonly property int toastRadius: 6
    readonly property int toastIconSize: 22
    readonly property color toastBackground: "#FFFFFFFF"
    readonly property color toastForeground: "#FF202020"
    readonly property color toastIconForeground: "#FFFFFFFF"
    readonly property list<color> toastKindColors: ["#FF2E9D5B", "#FFE0A000", "#FFD64040", "#FF2F7BD9"]
    readonly property list<string> toastKindIcons: ["✓", "!", "✕", "i"]

    // The devices side bar's controls act on Space and Enter only once the user has tabbed to
    // them: a click leaves the keyboard focus where it was, so the playback keys never repeat
    // a device command.
    readonly property int deviceControlFocusPolicy: Qt.TabFocus

    // Message-box buttons: the plain look and the solid one of the default and warning actions.
    readonly property int dialogButtonMinWidth: 90
    readonly property int dialogButtonMargin: 15
    readonly property int dialogButtonHorizontalPadding: 18
    readonly property int dialogButtonVerticalPadding: 4
    readonly property int dialogButtonRadius: 3
    readonly property color lightButtonBackground: "#FFE9ECEF"
    readonly property color lightButtonBorder: "#FFCED4DA"
    // The light look stays light in the dark variant, so its text stays dark.
    readonly property color lightButtonForeground: "#FF212529"
    readonly property color solidButtonBackground: "#FF0064FA"
    readonly property color solidButtonForeground: "#FFFFFFFF"
    // The warning brush; white on it would not be legible.
    readonly property color warningButtonBackground: ThemeResources.markBrush(MarkColors.Warning)
    readonly property color warningButtonForeground: "#FF1A1A1A"

    // The message-box template: the box, its title row and its body.
    readonly property color dialogBackground: ThemeResources.isDark ? "#FF2A2D33" : "#FFFAFAFA"
    readonly property color dialogForeground: ThemeResources.isDark ? "#FFE6E6E6" : "#FF1E1E1E"
    readonly property color dialogDangerHover: "#FFD93026"
    readonly property color dialogHeaderButtonHover: ThemeResources.isDark ? "#22FFFFFF" : "#14000000"
    readonly property int dialogMargin: 20
    readonly property int dialogPadding: 10
    readonly property int dialogRadius: 4
    readonly property int dialogTitleFontSize: 16
    readonly property int dialogHeaderButtonSize: 42
    readonly property int dialogHelpFontSize: 18
    readonly property int dialogCrossSize: 14
    readonly property int dialogBodyMargin: 16
    readonly property int dialogBodyMinWidth: 180
    readonly property int dialogMessageFontSize: 14
    readonly property int dialogMessageSpacing: 20
    readonly property int dialogProgressHeight: 4

    // The form kit of dialogs and panels: forms, number boxes, banners, expanders, dividers.
    readonly property int formColumnSpacing: 12
    readonly property int formRowSpacing: 10
    readonly property int formScopeSpacing: 30
    readonly property color formRequiredMarker: dangerForeground
    readonly property color inputBackground: ThemeResources.isDark ? "#FF3A3F47" : "#FFFFFFFF"
    readonly property color inputBorder: ThemeResources.isDark ? "#FF6A717C" : "#FFCED4DA"
    readonly property color inputFocusBorder: "#FF0064FA"
    // The style draws the outlines of radio buttons and check boxes 1.5 times darker than this.
    readonly property color inputOutlineBase: ThemeResources.isDark ? "#FFA0A6AE" : "#FFFAFAFA"
    readonly property color inputDisabledForeground: ThemeResources.isDark ? "#FF8A9098" : "#FFA0A4A8"
    readonly property int dataGridHeaderHeight: 34
    readonly property int dataGridRowHeight: 36
    readonly property int dataGridCellPadding: 8
    readonly property int dataGridResizeHandleWidth: 8
    readonly property color dataGridHeaderBackground: ThemeResources.isDark ? "#FF32363D" : "#FFF1F3F5"
    readonly property color dataGridLine: ThemeResources.isDark ? "#FF4A5059" : "#FFE3E6EA"
    readonly property color dataGridCurrentRow: "#1F0064FA"
    readonly property color warningForeground: ThemeResources.isDark ? "#FFFFC53D" : "#FF9A5B00"
    readonly property color dangerForeground: ThemeResources.isDark ? "#FFFF7875" : "#FFC53030"
    readonly property color inputErrorBorder: "#FFD64040"
    readonly property int busyIndicatorSize: 20
    readonly property int simplifyMinWidth: 460
    readonly property int clipLibraryMinWidth: 460
    readonly property int clipListHeight: 220
    readonly property int importCsvMinWidth: 960
    readonly property int ioScriptWidth: 600
    readonly property int ioScriptHeight: 300
    readonly property int ioScriptHelpSize: 24
    readonly property color ioScriptHelpIcon: "#FF778899"
    readonly property color ioScriptError: "#FFCD5C5C"
    readonly property int numericMinWidth: 80
    readonly property int numericHeight: 30
    readonly property int numericArrowWidth: 18
    readonly property int numericUnitSpacing: 4
    readonly property color bannerWarningBackground: ThemeResources.isDark ? "#FF3D3320" : "#FFFFF7E6"
    readonly property color bannerWarningBorder: ThemeResources.isDark ? "#FF8A6D2F" : "#FFFFD591"
    readonly property color bannerWarningIcon: "#FFFA8C16"
    readonly property color bannerInformationBackground: ThemeResources.isDark ? "#FF1E2D40" : "#FFE6F4FF"
    readonly property color bannerInformationBorder: ThemeResources.isDark ? "#FF2F5C8A" : "#FF91CAFF"
    readonly property color bannerInformationIcon: "#FF1677FF"
    readonly property color bannerDangerBackground: ThemeResources.isDark ? "#FF402226" : "#FFFFF1F0"
    readonly property color bannerDangerBorder: ThemeResources.isDark ? "#FF8A2F36" : "#FFFFA39E"
    readonly property color bannerDangerIcon: "#FFFF4D4F"
    readonly property color bannerSuccessBackground: ThemeResources.isDark ? "#FF213524" : "#FFF6FFED"
    readonly property color bannerSuccessBorder: ThemeResources.isDark ? "#FF3D7A44" : "#FFB7EB8F"
    readonly property color bannerSuccessIcon: "#FF52C41A"
    readonly property int bannerPadding: 12
    readonly property int bannerRadius: 4
    readonly property int bannerIconSize: 20
    readonly property int bannerHeaderFontSize: 14
    readonly property int switchTipContentWidth: 600
    readonly property int expanderHeaderHeight: 32
    readonly property color dividerColor: ThemeResources.isDark ? "#FF3C424B" : "#FFDDE1E6"
    readonly property real noteOpacity: 0.7
    readonly property int noteMaxWidth: 400
    readonly property int trackMathMinWidth: 420
    readonly property int aboutWidth: 800
    readonly property int aboutIconSize: 64
    readonly property int aboutSpacing: 20
    readonly property int aboutCreditsHeight: 300
    readonly property int aboutCardPadding: 10
    readonly property int aboutCardSpacing: 8
    readonly property color linkColor: ThemeResources.isDark ? "#FF69B1FF" : "#FF0064FA"

    // Titles H1 to H6, tags and cards.
    readonly property list<int> titleFontSizes: [26, 22, 18, 16, 14, 12]
    readonly property int tagRadius: 4
    readonly property color tagPink: "#FFC7366A"
    readonly property color tagGary: "#FF666D78"
    readonly property color tagGreen: "#FF2B7A34"
    readonly property color tagGrey: "#FF5C636E"

    // The turntable panel's dial.
    readonly property color turntableRing: "#FFD3D3D3"
    readonly property color turntableTargetDot: "#66CD5C5C"
    readonly property color turntableActualDot: "#FFCD5C5C"
    readonly property color cardBackground: ThemeResources.isDark ? "#FF2B2F36" : "#FFFFFFFF"
    readonly property color cardBorder: ThemeResources.isDark ? "#FF3C424B" : "#FFDDE1E6"
    readonly property color cardShadow: "#22000000"
    readonly property int cardRadius: 6

    // Rulers beside and under the canvases.
    readonly property int verticalRulerLabelWidth: 50
    readonly property int verticalRulerTickWidth: 5

    // The mark list dialog.
    readonly property int markListMinWidth: 520
    readonly property int markListHeight: 260
    readonly property int markListSpacing: 12
    readonly property int markListRowPadding: 2
    readonly property int markListColumnSpacing: 8
    readonly property int markListTimeWidth: 80
    readonly property int markListColorWidth: 140
    readonly property color markListSelection: "#330064FA"

    // Time marks: their bar, the flag, its flyout, colour buttons, drag grip and delete button.
    readonly property int markBarHeight: 26
    readonly property int markHeaderMinWidth: 66
    readonly property int markHeaderHeight: 26
    readonly property int markHeaderHorizontalPadding: 8
    readonly property int markHeaderVerticalPadding: 4
    readonly property int markHeaderRadius: 6
    readonly property int markHeaderTransitionMs: 75
    readonly property color markForeground: "#FFFFFFFF"
    readonly property int markFlyoutWidth: 200
    readonly property int markFlyoutTitleTopMargin: 10
    readonly property int markFlyoutPadding: 8
    readonly property int markRadioMargin: 4
    readonly property int markRadioDiscSize: 20
    readonly property int markRadioHeight: 32
    readonly property int markRadioDotSize: 8
    readonly property int markRadioFadeMs: 400
    readonly property color markGripColor: "#88888888"
    readonly property int markGripMinWidth: 8
    readonly property int markGripRadius: 4
    readonly property int markGripLineInset: 3
    readonly property color markDeleteForeground: "#FFCD5C5C"
    readonly property int markDeleteIconSize: 14
    readonly property int markDeleteIconMargin: 2

    // The stacked track view: a row's name column and value-ruler column.
    readonly property int trackHeaderWidth: 100
    readonly property int trackRulerWidth: 55

    // The curve editor's tool bars.
    readonly property color exitEditorForeground: "#FFCD5C5C"

    // The reference-video panel.
    readonly property color videoBackground: "#FF000000"
    readonly property color timecodeBackground: "#66000000"
    readonly property color timecodeForeground: "#FF7CFC00"
    readonly property color speedForeground: "#FFF0F8FF"
    readonly property int speedSelectorWidth: 80
    readonly property int speedSelectorHeight: 28
    readonly property color muteIconFill: "#FFFFFFFF"
    // The controls over the picture sit on black in both variants.
    readonly property color videoButtonHover: "#FF3A3F47"
    readonly property int volumeSliderWidth: 110

    // The palette of every control and popup of the main window (set once on the window, which
    // hands it down), light and dark. Enabled text keeps a contrast of at least 4.5:1 on the
    // background it is drawn on; disabled text is greyed.
    readonly property color paletteWindow: ThemeResources.isDark ? "#FF25292F" : "#FFF3F4F6"
    readonly property color paletteBase: ThemeResources.isDark ? "#FF2A2D33" : "#FFFFFFFF"
    readonly property color paletteAlternateBase: ThemeResources.isDark ? "#FF32363D" : "#FFF1F3F5"
    readonly property color paletteText: ThemeResources.foreground
    readonly property color paletteButton: ThemeResources.isDark ? "#FF3A3F47" : "#FFE9ECEF"
    readonly property color paletteHighlight: "#FF0064FA"
    readonly property color paletteHighlightedText: "#FFFFFFFF"
    readonly property color paletteLight: ThemeResources.isDark ? "#FF4A5059" : "#FFFFFFFF"
    readonly property color paletteMidlight: ThemeResources.isDark ? "#FF3C424B" : "#FFE3E6EA"
    readonly property color paletteMid: ThemeResources.isDark ? "#FF6A717C" : "#FFCED4DA"
    readonly property color paletteDark: ThemeResources.isDark ? "#FF1A1D21" : "#FFA0A4A8"
    readonly property color paletteShadow: ThemeResources.isDark ? "#80000000" : "#40000000"
    readonly property color paletteToolTipBase: ThemeResources.isDark ? "#FF32363D" : "#FFFFFFFF"
    readonly property color palettePlaceholderText: "#FF8A9099"
    readonly property color paletteDisabledText: ThemeResources.isDark ? "#FF8A9098" : "#FF9AA0A6"

    // Main window and main view.
    readonly property color windowBackground: ThemeResources.isDark ? "#FF1F2227" : "#FFFFFFFF"
    readonly property color titleBarBackground: ThemeResources.isDark ? "#FF25292F" : "#FFF3F4F6"
    readonly property int titleBarHeight: 32
    readonly property int titleBarSlotMargin: 8
    readonly property color versionForeground: "#45808080"
    readonly property int menuGestureSpacing: 24
    readonly property real menuGestureOpacity: 0.6
    readonly property int regionMargin: 8
    readonly property int splitterMargin: 6
    // Wide enough for the motion panel's three command buttons beside their label.
    readonly property int devicesSidebarWidth: 380
}
