in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;

void main() {
  vec3 dir = normalize(vRay);
  float up = dir.y;
  vec3 color;
  if (up >= 0.0)
    color = mix(uSkyHorizon, uSkyTop, pow(up, 0.45));
  else
    color = mix(uSkyHorizon, uSkyGround, clamp(-up * 4.0, 0.0, 1.0));
  // Sun disc with a soft glow around it.
  float s = max(dot(dir, uSunDir), 0.0);
  color += uSunColor * (pow(s, 900.0) * 2.0 + pow(s, 24.0) * 0.18);
  fragColor = vec4(color, 1.0);
}
