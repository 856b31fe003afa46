#include "Tobrin/platform/sim/SimStudioWindowService.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

void SimStudioWindowService::openStudioWindow()
{
    m_trace.record(u"studio"_s, { { u"action"_s, u"open"_s } });
    setStudioWindowVisible(true);
}

} // namespace tobrin::sim
