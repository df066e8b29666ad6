#pragma once
// One row of the "Import CSV" dialog: a project track and whether the user ticked it to
// receive the script's data. UI thread only.

#include "Caldrevo/Core/ViewModelBase.h"

#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

class DataTrack;

class DataTrackImportSetting : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows are made by ImportCsvViewModel.")
    Q_MOC_INCLUDE("KelvarinViewModel/DataTrack.h")

public:
    explicit DataTrackImportSetting(QObject* parent = nullptr);

    Q_PROPERTY(Kelvarin::DataTrack* dataTrack READ DataTrack NOTIFY dataTrackChanged)
    ::Kelvarin::DataTrack* DataTrack() const { return m_dataTrack; }
    void SetDataTrack(::Kelvarin::DataTrack* value)
    {
        SetProperty(m_dataTrack, value, {&DataTrackImportSetting::dataTrackChanged, u"DataTrack"});
    }
    Q_PROPERTY(bool import READ Import WRITE SetImport NOTIFY importChanged)
    bool Import() const { return m_import; }
    void SetImport(bool value) { SetProperty(m_import, value, {&DataTrackImportSetting::importChanged, u"Import"}); }

signals:
    void dataTrackChanged();
    void importChanged();

private:
    ::Kelvarin::DataTrack* m_dataTrack = nullptr;
    bool m_import = false;
};

} // namespace Kelvarin
