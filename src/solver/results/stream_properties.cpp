#include "solver/results/stream_properties.h"

namespace voran {

QList<StreamResultProperties> gStreamProperties;

StreamResultProperties StreamPropertiesOf(int stream)
{
    if (stream < 0 || stream >= gStreamProperties.size())
        return {};
    return gStreamProperties.at(stream);
}

}  // namespace voran
