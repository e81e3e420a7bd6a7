/*
 * Formats the version fields into one comparable integer and several display strings, without
 * changing the record.
 */
#include "toolkit/util/VersionData.h"

#include "platform/engine/Log.h"

namespace gr {

int VersionData::GetVersionCode() const {
    // 2.3.45 gives 2003045. Codes stay distinct and in order only while minor and build are 0 to
    // 999: 1.0.1000 and 1.1.0 both give 1001000.
    return VersionMajor * 1000000 + VersionMinor * 1000 + VersionBuild;
}

std::string VersionData::GetVersionLongName() const {
    return Format("{0}.{1}.{2}", VersionMajor, VersionMinor, VersionBuild);
}

std::string VersionData::GetVersionName() const {
    return Format("{0}.{1}", VersionMajor, VersionMinor);
}

std::string VersionData::GetSourceVersion() const {
    return Format("{0}-{1}", Branch, CommitId);
}

std::string VersionData::GetFullDebugVersion() const {
    return Format("{0}.{1}.{2}-{3}-{4}-{5}", VersionMajor, VersionMinor, VersionBuild, CloudBuildNumber,
                  Branch, CommitId);
}

}  // namespace gr
