in vec4 vColor;
#if defined(SHADOWS) || defined(TEXTURED)
in float vFog;
uniform vec3 uFogColor;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
#ifdef SHADOWS
in vec3 vShadowPos;
in vec3 vSunLight;
// Depth needs more than the half floats a phone's mediump gives (the default for
// samplers): with them the ground shadowed itself away.
uniform highp sampler2D uShadowMap;
uniform float uShadowStrength;
#endif

out vec4 fragColor;

#ifdef SHADOWS
float SunVisibility() {
  vec3 p = vShadowPos;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Two taps half a texel apart soften the edge of the map at little cost.
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float lit = step(p.z, texture(uShadowMap, p.xy - 0.5 * texel).r) + step(p.z, texture(uShadowMap, p.xy + 0.5 * texel).r);
  return 1.0 - uShadowStrength * (1.0 - lit * 0.5);
}
#endif

void main() {
#if defined(SHADOWS) || defined(TEXTURED)
  vec4 c = vColor;
#ifdef SHADOWS
  c.rgb += vSunLight * SunVisibility();
#endif
#ifdef TEXTURED
  c *= texture(uMainTex, vUv);
#endif
  fragColor = vec4(mix(c.rgb, uFogColor, vFog), c.a);
#else
  // The common case: everything was done per vertex.
  fragColor = vColor;
#endif
}
