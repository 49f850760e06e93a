// The shared pool of short-lived animated particles.
#pragma once
