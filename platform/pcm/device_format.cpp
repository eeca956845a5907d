/*
 * Feeds whole frames through a resampler stepping from the source rate to the device rate; any
 * channel count other than 1 is read as stereo, and a rate below 1 as 1.
 */
#include "platform/pcm/device_format.h"

#include <algorithm>

namespace pcm {

ToDeviceFormat::ToDeviceFormat(int rate, int channels) : channels_(channels == 1 ? 1 : 2) {
    resampler_.setStep(static_cast<std::uint64_t>(std::max(1, rate)), kDeviceRate);
}

void ToDeviceFormat::convert(const std::int16_t* in, std::size_t count, std::vector<std::int16_t>& out) {
    resampler_.run(in, count / channels_, channels_, out);
}

}  // namespace pcm
