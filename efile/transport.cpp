#include "efile/transport.h"

namespace qbl::efile {

Network& network() {
  // One set of services per process, set up by main before any request.
  static Network services;
  return services;
}

}  // namespace qbl::efile
