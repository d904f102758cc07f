#pragma once
// A header the door keeps to itself.
