/*
 * Exposes to QML a fixed list of source tracks, one selected source, the factor and the formula.
 * The formula is a single enumeration value; the radio flags and UsesFactor are views of it, and
 * CanApply is a view of the selection. The dialog writes through the setters, and the code that
 * applies the arithmetic reads the results back from the same object.
 */
#pragma once
// The track arithmetic dialog: the source track, the formula and its factor k.
// UI thread only.

#include "KelvarinViewModel/Mvvm/ObjectListModel.h"
#include "KelvarinViewModel/OverlayChoice.h"
#include "KelvarinViewModel/ToolDialogViewModel.h"
#include "KelvarinViewModel/TrackMathOperations.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace Kelvarin {

// Objects come from C++ only, because the source tracks have to be passed to the constructor.
class TrackMathViewModel : public ToolDialogViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the curve editor for its dialog.")

public:
    using TrackPtr = std::shared_ptr<DataTrack>;
    using ChoiceList = Mvvm::ObjectListModel<OverlayChoice>;

    // One choice per source track, in order; the first is selected. Throws
    // ArgumentNullException for a null track.
    explicit TrackMathViewModel(const std::vector<TrackPtr>& sources, QObject* parent = nullptr);

    const ChoiceList& Sources() const { return m_sources; }
    // Rows hold OverlayChoice objects under the role "modelData".
    Q_PROPERTY(QAbstractListModel* sources READ SourcesModel CONSTANT)
    QAbstractListModel* SourcesModel() { return &m_sources; }

    // A constructor given no tracks leaves this null, and canApply is then false.
    Q_PROPERTY(Kelvarin::OverlayChoice* selectedSource READ SelectedSource WRITE SetSelectedSource NOTIFY
                   selectedSourceChanged)
    // One of Sources, or null.
    OverlayChoice* SelectedSource() const { return m_selectedSource; }
    void SetSelectedSource(OverlayChoice* value);
    Q_PROPERTY(bool canApply READ CanApply NOTIFY canApplyChanged)
    bool CanApply() const { return m_selectedSource != nullptr; }

    // Add and Scale use the factor; with Copy it is kept but has no effect, so switching formulas
    // does not lose it.
    Q_PROPERTY(double factor READ Factor WRITE SetFactor NOTIFY factorChanged)
    // The k of the formulas.
    double Factor() const { return m_factor; }
    void SetFactor(double value) { SetProperty(m_factor, value, {&TrackMathViewModel::factorChanged, u"Factor"}); }

    // The type is spelled with its inline namespace, which holds the meta-object that lets QML
    // resolve the members by name.
    Q_PROPERTY(Kelvarin::TrackMathOperationsEnum::TrackMathOperations operation READ Operation WRITE SetOperation NOTIFY
                   operationChanged)
    TrackMathOperations Operation() const { return m_operation; }
    void SetOperation(TrackMathOperations value);
    // Exactly one of isCopy, isAdd and isScale is true for the declared enumeration members, since
    // all three compare the same field. Setting one to false never clears the selection; another
    // member has to be set to true.
    Q_PROPERTY(bool isCopy READ IsCopy WRITE SetIsCopy NOTIFY isCopyChanged)
    bool IsCopy() const { return m_operation == TrackMathOperations::Copy; }
    void SetIsCopy(bool value);
    Q_PROPERTY(bool isAdd READ IsAdd WRITE SetIsAdd NOTIFY isAddChanged)
    bool IsAdd() const { return m_operation == TrackMathOperations::Add; }
    void SetIsAdd(bool value);
    Q_PROPERTY(bool isScale READ IsScale WRITE SetIsScale NOTIFY isScaleChanged)
    bool IsScale() const { return m_operation == TrackMathOperations::Scale; }
    void SetIsScale(bool value);
    Q_PROPERTY(bool usesFactor READ UsesFactor NOTIFY usesFactorChanged)
    bool UsesFactor() const { return m_operation != TrackMathOperations::Copy; }

signals:
    void selectedSourceChanged();
    void canApplyChanged();
    void factorChanged();
    void operationChanged();
    void isCopyChanged();
    void isAddChanged();
    void isScaleChanged();
    void usesFactorChanged();

private:
    // Shared body of the three radio setters; flag must be the change that belongs to member, or
    // the wrong button is refreshed.
    void SetOperationFlag(TrackMathOperations member, bool value, const Change& flag);

    // Holds the choices for the dialog's lifetime, so raw pointers handed to QML stay valid as
    // long as this object does.
    ChoiceList m_sources;
    // Owned by m_sources, which never changes after construction.
    QPointer<OverlayChoice> m_selectedSource;
    // With k = 1, Add is a plain sum and Scale gives the same values as Copy.
    double m_factor = 1.0;
    TrackMathOperations m_operation = TrackMathOperations::Copy;
};

} // namespace Kelvarin
