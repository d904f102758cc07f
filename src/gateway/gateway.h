#pragma once
// What the historian gateway's client offers to the other libraries.

#include "gateway/gateway_client.h"
